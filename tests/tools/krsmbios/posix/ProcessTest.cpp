// The built program, run as a process: arguments, output streams and exit codes as a shell sees them.
#include <sys/wait.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "KrsmbiosFixture.h"

namespace kr::krsmbios::test {
namespace {

class KrsmbiosProcess : public KrsmbiosTest {
 protected:
  // Runs the program with aArgs (quoted for the shell here); stdout and stderr are caught in files.
  TRun Exec(const std::vector<std::string>& aArgs) const {
    std::string command = std::string("'") + KRSMBIOS_EXE + "'";
    for (const std::string& a : aArgs) command += " '" + a + "'";
    command += " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    TRun r;
    r.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::vector<std::uint8_t> out = ReadBytes("out.txt");
    const std::vector<std::uint8_t> err = ReadBytes("err.txt");
    r.Out.assign(out.begin(), out.end());
    r.Err.assign(err.begin(), err.end());
    return r;
  }
};

TEST_F(KrsmbiosProcess, PrintsTheSerialNumberOfATableFile) {
  const TRun r = Exec({"--from-file", WriteTableFile("t.bin", SampleTable()), "-s", "system-serial-number"});
  EXPECT_EQ(r.Code, 0) << r.Err;
  EXPECT_EQ(r.Out, "SN-42\n");
  EXPECT_EQ(r.Err, "");
}

TEST_F(KrsmbiosProcess, JsonOnStdoutParses) {
  const TRun r = Exec({"--from-file", WriteTableFile("t.bin", SampleTable()), "--json", "-t", "system"});
  ASSERT_EQ(r.Code, 0) << r.Err;
  const nlohmann::json doc = nlohmann::json::parse(r.Out);
  EXPECT_EQ(doc["structures"][0]["fields"]["ManufacturerStr"], "Acme");
}

TEST_F(KrsmbiosProcess, HelpAndBadOptionsAndMissingFiles) {
  const TRun help = Exec({"--help"});
  EXPECT_EQ(help.Code, 0);
  EXPECT_TRUE(help.Out.starts_with("Usage: krsmbios")) << help.Out;
  EXPECT_NE(help.Out.find("system-serial-number"), std::string::npos);

  const TRun bad = Exec({"-x"});
  EXPECT_EQ(bad.Code, 2);
  EXPECT_EQ(bad.Out, "");
  EXPECT_NE(bad.Err.find("unknown option -x"), std::string::npos) << bad.Err;

  const TRun missing = Exec({"--from-file", Path("missing.bin")});
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find("missing.bin"), std::string::npos) << missing.Err;
}

}  // namespace
}  // namespace kr::krsmbios::test
