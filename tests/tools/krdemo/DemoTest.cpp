// krdemo, run as a host is run, against the reference broker in this process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/krbroker/Broker.h"

namespace kr::demo {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int ExitCode;
  std::string Output;
};

class Demo : public ::testing::Test {
 protected:
  Demo() {
    Folder = fs::temp_directory_path() /
             ("krdemo-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(Folder);
    fs::create_directories(Folder / "updates");
    fs::copy_file(KR_MSGCLIENT_LIBRARY, Folder / "KR_MsgClient.so");
    std::ofstream(Folder / "updates" / "v2.txt") << "release 2\nsecond line";
    broker::TBrokerConfig config;
    config.Logins.Add(u"", {u"db", u"user", u"hidden pw"});
    config.Updates = broker::TUpdateStore(Folder / "updates");
    Broker = std::make_unique<broker::TBroker>(std::move(config));
    Configure(Broker->Start(0));
  }
  ~Demo() override {
    Broker->Stop();
    fs::remove_all(Folder);
  }

  void Configure(std::uint16_t aPort) {
    std::ofstream(Folder / "KR_MsgClient.cfg", std::ios::trunc) << "HOST=127.0.0.1\r\nPort=" << aPort << "\r\n";
  }

  TRun Run(const std::string& aArguments) {
    const fs::path output = Folder / "output.txt";
    const std::string command = std::string(KRDEMO_EXE) + " --library " + (Folder / "KR_MsgClient.so").string() + " " +
                                aArguments + " > " + output.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ostringstream text;
    text << std::ifstream(output).rdbuf();
    return {status >= 0 ? (status >> 8) & 0xFF : -1, text.str()};
  }

  fs::path Folder;
  std::unique_ptr<broker::TBroker> Broker;
};

TEST_F(Demo, CompletesEveryRoundTripWithThePasswordMasked) {
  const TRun run = Run("--name tester --update v2.txt");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  for (const char* line : {"[tester] status changed: no directory yet", "service KR_LOGIN", "ping reply from KR_BROKER: \"PONG\"",
                           "login data from KR_LOGIN: database \"db\", user \"user\", password ******",
                           "update from KR_UPDATE: 21 bytes, \"release 2\"", "[tester] done: every round trip completed"}) {
    EXPECT_NE(run.Output.find(line), std::string::npos) << line << "\n" << run.Output;
  }
  EXPECT_EQ(run.Output.find("hidden pw"), std::string::npos);
  EXPECT_NE(Run("--no-ping --no-login --show-passwords").Output.find("done"), std::string::npos);
  EXPECT_NE(Run("--no-ping --show-passwords").Output.find("password hidden pw"), std::string::npos);
}

TEST_F(Demo, AnEmptyAnswerIsAFailedRoundTripAndVerboseOutputStillMasks) {
  const TRun missing = Run("--no-ping --verbose --update nonexistent.txt");
  EXPECT_EQ(missing.ExitCode, 1) << missing.Output;
  EXPECT_NE(missing.Output.find("update from KR_UPDATE: none (the service has no such update)"), std::string::npos);
  EXPECT_NE(missing.Output.find("Password=******"), std::string::npos) << missing.Output;
  EXPECT_EQ(missing.Output.find("hidden pw"), std::string::npos) << missing.Output;
}

TEST_F(Demo, FailsClearlyWithoutBrokerOrLibrary) {
  Broker->Stop();
  const TRun down = Run("--timeout 1");
  EXPECT_EQ(down.ExitCode, 1) << down.Output;
  EXPECT_NE(down.Output.find("timed out after 1 s waiting for the directory"), std::string::npos) << down.Output;

  const TRun bad = Run("--bogus");
  EXPECT_EQ(bad.ExitCode, 2);
  EXPECT_NE(bad.Output.find("unknown option --bogus"), std::string::npos);

  const std::string command = std::string(KRDEMO_EXE) + " --library /nonexistent/KR_MsgClient.so > " +
                              (Folder / "missing.txt").string() + " 2>&1";
  EXPECT_EQ((std::system(command.c_str()) >> 8) & 0xFF, 2);
}

}  // namespace
}  // namespace kr::demo
