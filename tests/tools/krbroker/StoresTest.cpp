#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "rtl/Exceptions.h"
#include "tools/krbroker/BrokerOptions.h"
#include "tools/krbroker/LoginStore.h"

namespace kr::broker {
namespace {

std::filesystem::path TempFile(const std::string& aName, const std::string& aContent) {
  const auto path = std::filesystem::temp_directory_path() / ("krbroker-" + aName);
  std::ofstream(path, std::ios::binary) << aContent;
  return path;
}

TEST(LoginStore, LoadsLoginsBySerialAndRefusesBrokenFiles) {
  const auto good = TempFile("logins.json", R"({" SN-1 ": {"Database": "db", "Username": "u", "Password": "\u00e9"}, "SN-2": {}})");
  const TLoginStore store = TLoginStore::Load(good);
  EXPECT_EQ(store.Size(), 2u);
  ASSERT_TRUE(store.Find(u"SN-1"));
  EXPECT_EQ(store.Find(u"SN-1 ")->Password, u"\u00e9");
  EXPECT_EQ(store.Find(u"SN-2")->Database, u"");
  EXPECT_FALSE(store.Find(u"SN-3"));
  EXPECT_THROW(TLoginStore::Load(TempFile("broken.json", "{\"SN\": ")), EConvertError);
  EXPECT_THROW(TLoginStore::Load(TempFile("wrong.json", R"({"SN": {"Password": 5}})")), EConvertError);
  EXPECT_THROW(TLoginStore::Load("/nonexistent/logins.json"), EFileError);
  // Values the wire cannot carry are refused when the file is read, not cut on the way.
  for (const char* value : {"a\\nb", "a\\rb", "a\\u001db", "a\\u0000b"}) {
    EXPECT_THROW(TLoginStore::Load(TempFile("cut.json", std::string(R"({"SN": {"Password": ")") + value + "\"}}")),
                 EConvertError)
        << value;
  }
}

TEST(LoginStore, CommaTextQuotesWhatNeedsIt) {
  EXPECT_EQ(LoginCommaText({u"db", u"user", u"pw"}), u"Database=db,Username=user,Password=pw");
  EXPECT_EQ(LoginCommaText({u"my db", u"a,b", u"q\"t"}), u"\"Database=my db\",\"Username=a,b\",\"Password=q\"\"t\"");
  EXPECT_EQ(LoginCommaText({u"", u"", u""}), u"Database=,Username=,Password=");
}

TEST(BrokerOptions, ParsesAndRefusesWithClearMessages) {
  auto parse = [](std::vector<const char*> aArgs) {
    aArgs.insert(aArgs.begin(), "krbroker");
    return ParseBrokerOptions(static_cast<int>(aArgs.size()), const_cast<char**>(aArgs.data()));
  };
  const TBrokerOptions options = parse({"--port", "0", "--listen", "127.0.0.2", "--refuse", "Host=PC9"});
  EXPECT_EQ(options.Port, 0);
  EXPECT_EQ(options.Address, "127.0.0.2");
  ASSERT_EQ(options.Refuse.size(), 1u);
  EXPECT_EQ(options.Refuse[0].Field, u"Host");
  EXPECT_EQ(options.Refuse[0].Value, u"PC9");
  for (const auto& bad : std::vector<std::vector<const char*>>{
           {"--port", "65536"}, {"--port", "-1"}, {"--port", "x"}, {"--port"}, {"--refuse", "Colour=red"}, {"--bogus"}}) {
    EXPECT_THROW(parse(bad), Exception) << bad[0];
  }
}

}  // namespace
}  // namespace kr::broker
