#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/ClientSocket.h"

namespace kr::platform {
namespace {

int Option(int aFd, int aLevel, int aName) {
  int value = -1;
  socklen_t size = sizeof value;
  EXPECT_EQ(::getsockopt(aFd, aLevel, aName, &value, &size), 0);
  return value;
}

TEST(KeepAlive, MillisecondsRoundUpToWholeSeconds) {
  struct TCase {
    std::uint32_t IdleMs, IntervalMs;
    int IdleS, IntervalS;
  };
  for (const TCase& c : {TCase{15000, 1000, 15, 1}, TCase{1500, 999, 2, 1}, TCase{0, 0, 1, 1}, TCase{7001, 2000, 8, 2}, TCase{36000000, 40000000, 32767, 32767}}) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SetKeepAliveVals(fd, true, c.IdleMs, c.IntervalMs));
    EXPECT_EQ(Option(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPIDLE), c.IdleS);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPINTVL), c.IntervalS);
    EXPECT_EQ(Option(fd, IPPROTO_TCP, TCP_KEEPCNT), 10);
    ASSERT_TRUE(SetKeepAliveVals(fd, false, 0, 0));
    EXPECT_EQ(Option(fd, SOL_SOCKET, SO_KEEPALIVE), 0);
    ::close(fd);
  }
}

TEST(KeepAlive, RefusedForWhatIsNoSocket) {
  EXPECT_FALSE(SetKeepAliveVals(InvalidSocketHandle, true, 1000, 1000));
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  EXPECT_FALSE(SetKeepAliveVals(pipeFds[0], true, 1000, 1000));
  ::close(pipeFds[0]);
  ::close(pipeFds[1]);
}

}  // namespace
}  // namespace kr::platform
