// The configuration file beside the library: each case loads its own copy of the library, with its own file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "client/uClientConfig.h"
#include "rtl/Exceptions.h"
#include "tests/client/LoadedClient.h"
#include "tests/client/Recorder.h"
#include "tools/krbroker/BrokerPeer.h"

namespace kr::test {
namespace {

std::string Hex(std::uint16_t aPort) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%X", aPort);
  return buffer;
}

std::string Utf16(const std::string& aAscii, bool aBigEndian) {
  std::string out = aBigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : aAscii) {
    out += aBigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  }
  return out;
}

// Files the client reads: it must end up connecting to the peer.
TEST(Config, ValidFilesSetHostAndPort) {
  broker::TBrokerPeer peer;
  const std::uint16_t port = peer.Start();
  const std::string p = std::to_string(port);
  const std::string lines = "HOST=127.0.0.1\r\nPORT=" + p + "\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"upper-case key", lines},
      {"lower-case key, LF only", "host=127.0.0.1\nport=" + p + "\n"},
      {"leading blank", "HOST=127.0.0.1\r\nPort=  " + p},
      {"hex $", "HOST=127.0.0.1\r\nPort=$" + Hex(port)},
      {"hex 0x", "HOST=127.0.0.1\r\nPort=0x" + Hex(port)},
      {"hex x", "HOST=127.0.0.1\r\nPort=x" + Hex(port)},
      {"first line counts", "Port=" + p + "\r\nPort=1\r\nHOST=127.0.0.1\r\nHOST=nowhere.invalid"},
      {"UTF-8 BOM", "\xEF\xBB\xBF" + lines},
      {"UTF-16 LE BOM", Utf16(lines, false)},
      {"UTF-16 BE BOM", Utf16(lines, true)},
  };
  std::size_t accepted = 0;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TLoadedClient lib(bytes);
    auto listener = NewRecorder("l", 0);
    lib.Client().AddListener(listener->Intf());
    EXPECT_TRUE(lib.RunUntil([&] { return peer.AcceptedCount() > accepted; }));
    accepted = peer.AcceptedCount();
    lib.Client().RemoveListener(listener->Intf());
    EXPECT_EQ(lib.ConfigBytes(), bytes);  // never rewritten
  }
}

TEST(Config, MissingFileIsWrittenWithTheDefaults) {
  TLoadedClient lib;
  lib.Client();
  EXPECT_EQ(lib.ConfigBytes(), "HOST=localhost\r\nPort=777\r\n");
}

TEST(Config, PathsLongerThanTheSystemBufferAreKeptWhole) {
  TLoadedClient lib(std::nullopt, 400);
  ASSERT_GT(lib.ConfigPath().native().size(), 400u);
  lib.Client();
  EXPECT_EQ(lib.ConfigBytes(), "HOST=localhost\r\nPort=777\r\n");
}

TEST(Config, BadPortFailsEveryCallAndLeavesTheFile) {
  struct TCase {
    std::string Value;
    std::string Error;
  };
  const TCase cases[] = {{"65536", "Range check error"}, {"-1", "Range check error"},
                         {"abc", "'abc' is not a valid integer value"}, {"", "'' is not a valid integer value"},
                         {"80 ", "'80 ' is not a valid integer value"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    const std::string bytes = "HOST=h\r\nPort=" + c.Value + "\r\n";
    TLoadedClient lib(bytes);
    for (int call = 0; call < 2; ++call) {
      IKR_MsgClient* client = nullptr;
      try {
        lib.Entry(&client);
        ADD_FAILURE() << "no error";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), c.Error);
      }
      EXPECT_EQ(client, nullptr);
    }
    EXPECT_EQ(lib.ConfigBytes(), bytes);
    std::ofstream(lib.ConfigPath(), std::ios::binary) << "Port=65535";  // mended: the next call succeeds
    EXPECT_NO_THROW(lib.Client());
  }
}

// HOST lines: an empty value counts (and the first listener fails to connect), a blank before the key
// makes no HOST line. The listener stays registered either way.
TEST(Config, HostLines) {
  const std::pair<std::string, bool> cases[] = {{"HOST=\r\nPort=1", true}, {" HOST=\r\nPort=1", false}};
  for (const auto& [bytes, fails] : cases) {
    SCOPED_TRACE(bytes);
    TLoadedClient lib(bytes);
    bool freed = false;
    auto listener = NewRecorder("l", 0);
    listener->Freed = &freed;
    TRecorder* raw = listener.get();
    if (fails) {
      try {
        lib.Client().AddListener(listener->Intf());
        ADD_FAILURE() << "no error";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Host not specified");
      }
    } else {
      EXPECT_NO_THROW(lib.Client().AddListener(listener->Intf()));
    }
    listener.Clear();
    EXPECT_FALSE(freed);  // the client holds it
    lib.Client().RemoveListener(raw->Intf());
    EXPECT_TRUE(freed);
  }
}

TEST(ConfigText, FileNameReplacesTheExtension) {
  EXPECT_EQ(ConfigFileName(u"/opt/app/KR_MsgClient.so"), u"/opt/app/KR_MsgClient.cfg");
  EXPECT_EQ(ConfigFileName(u"C:\\App\\KR_MsgClient.dll"), u"C:\\App\\KR_MsgClient.cfg");
  EXPECT_EQ(ConfigFileName(u"/opt/app.d/KR_MsgClient"), u"/opt/app.d/KR_MsgClient.cfg");
  EXPECT_EQ(ConfigFileName(u"a.b.c"), u"a.b.cfg");
}

// Text without a byte-order mark is ANSI, which each platform reads its own way (tests in posix/ and win32/).
TEST(ConfigText, WhatIsNoFileIsAFileError) {
  const auto folder = std::filesystem::temp_directory_path() / "kr-config-folder.cfg";
  std::filesystem::create_directories(folder);
  std::u16string host = u"h";
  std::uint16_t port = 1;
  EXPECT_THROW(LoadConfigFile(folder.u16string(), host, port), EFileError);
  EXPECT_EQ(host, u"h");
  EXPECT_EQ(port, 1);
  std::filesystem::remove_all(folder);
}

TEST(ConfigText, MarkedTextMustBeWhatItsMarkSays) {
  EXPECT_THROW(DecodeConfigText("\xEF\xBB\xBF\xE9"), EEncodingError);
  EXPECT_THROW(DecodeConfigText("\xFF\xFE" "a"), EEncodingError);
}

}  // namespace
}  // namespace kr::test
