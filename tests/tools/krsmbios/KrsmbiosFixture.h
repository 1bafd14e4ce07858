// Sample tables, table files in a per-test folder, and a way to run the tool on them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "SMBiosTableBuilder.h"
#include "Tool.h"

namespace kr::krsmbios::test {

using smbios::test::TStructure;
using smbios::test::TTableBuilder;
namespace fs = std::filesystem;

struct TRun {
  int Code = -1;
  std::string Out;
  std::string Err;
};

class KrsmbiosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    FDir = fs::temp_directory_path() /
           ("kr_krsmbios_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + name);
    fs::remove_all(FDir);
    fs::create_directories(FDir);
  }
  void TearDown() override { fs::remove_all(FDir); }

  std::string Path(const std::string& aName) const { return (FDir / aName).string(); }

  void WriteBytes(const std::string& aName, const std::vector<std::uint8_t>& aBytes) const {
    std::ofstream(FDir / aName, std::ios::binary)
        .write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
  }
  std::vector<std::uint8_t> ReadBytes(const std::string& aName) const {
    std::ifstream in(FDir / aName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A table file: 8-byte header (calling method, major, minor, DMI revision, 32-bit length), then the table.
  std::string WriteTableFile(const std::string& aName, const std::vector<std::uint8_t>& aTable,
                             std::uint8_t aMajor = 3, std::uint8_t aMinor = 4) const {
    std::vector<std::uint8_t> bytes = {0, aMajor, aMinor, 0};
    const auto n = static_cast<std::uint32_t>(aTable.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    bytes.insert(bytes.end(), aTable.begin(), aTable.end());
    WriteBytes(aName, bytes);
    return Path(aName);
  }

  static TRun Run(const std::vector<std::string>& aArgs) {
    std::vector<std::u16string> args;
    for (const std::string& a : aArgs) args.emplace_back(a.begin(), a.end());  // the tests' arguments are ASCII
    std::ostringstream out, err;
    TRun r;
    r.Code = RunTool(args, out, err);
    r.Out = out.str();
    r.Err = err.str();
    return r;
  }

  // BIOS, system (serial SN-42), board, chassis (locked laptop), a processor linked to its L1 cache, the cache,
  // OEM strings, a structure without a reader, the end.
  static TTableBuilder SampleBuilder() {
    TTableBuilder b;
    b.Add(TStructure(0, 0x18, 0x0000).Byte(0x04, 1).Byte(0x05, 2).Byte(0x08, 3).Strings({"Acme BIOS", "1.2.3", "01/02/2020"}))
        .Add(TStructure(1, 0x1B, 0x0001)
                 .Byte(0x04, 1).Byte(0x05, 2).Byte(0x07, 3)
                 .DWord(0x08, 0x33221100).Word(0x0C, 0x5544).Word(0x0E, 0x7766)
                 .DWord(0x10, 0xBBAA9988).DWord(0x14, 0xFFEEDDCC)
                 .Strings({"Acme", "Box 1", "SN-42"}))
        .Add(TStructure(2, 0x0F, 0x0002).Byte(0x05, 1).Byte(0x0D, 0x0A).Strings({"Board X"}))
        .Add(TStructure(3, 0x15, 0x0003).Byte(0x05, 0x89).Byte(0x07, 1).Strings({"CH-7"}))
        .Add(TStructure(4, 0x2A, 0x0040).Byte(0x07, 1).Byte(0x10, 2).Byte(0x11, 0x8C).Word(0x1A, 0x0070)
                 .Strings({"Intel", "Core 9"}))
        .Add(TStructure(7, 0x13, 0x0070).Byte(0x04, 1).Word(0x07, 32).Word(0x09, 32).Strings({"L1"}))
        .Add(TStructure(11, 0x05, 0x0050).Byte(0x04, 2).Strings({"one", "two"}))
        .Add(TStructure(15, 0x14, 0x0060))
        .EndOfTable();
    return b;
  }
  static std::vector<std::uint8_t> SampleTable() { return SampleBuilder().Bytes(); }

  fs::path FDir;
};

}  // namespace kr::krsmbios::test
