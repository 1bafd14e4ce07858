// Loading a table and building every reader, from a table file and from memory (the firmware source),
// over table sizes around the typical 30 KB, to show the cost is linear in the table's size.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "smbios/uSMBIOS.h"
#include "tests/smbios/SMBiosTableBuilder.h"

namespace {

using kr::smbios::TSMBios;
using kr::smbios::test::TInjectedFirmwareTable;
using kr::smbios::test::TStructure;
using kr::smbios::test::TTableBuilder;

// A server-like table: per processor its caches, per memory device a mapped address, ports, slots, probes,
// until the table reaches aBytes.
std::vector<std::uint8_t> ServerTable(std::size_t aBytes) {
  TTableBuilder b;
  b.Add(TStructure(0, 0x18).Byte(0x04, 1).Byte(0x05, 2).Byte(0x08, 3).Strings({"Vendor", "2.1.7", "03/04/2021"}))
      .Add(TStructure(1, 0x1B).Byte(0x04, 1).Byte(0x05, 2).Byte(0x07, 3).Strings({"Maker", "Server 9", "SN-00042"}))
      .Add(TStructure(2, 0x0F).Byte(0x04, 1).Strings({"Board maker"}))
      .Add(TStructure(3, 0x15).Byte(0x05, 0x17).Strings({"Chassis maker"}))
      .Add(TStructure(16, 0x17, 0x1000).Byte(0x04, 3));
  std::uint16_t h = 0x2000;
  while (b.Bytes().size() < aBytes) {
    const std::uint16_t l1 = h++, l2 = h++, l3 = h++;
    b.Add(TStructure(7, 0x13, l1).Byte(0x04, 1).Strings({"L1 Cache"}))
        .Add(TStructure(7, 0x13, l2).Byte(0x04, 1).Strings({"L2 Cache"}))
        .Add(TStructure(7, 0x13, l3).Byte(0x04, 1).Strings({"L3 Cache"}))
        .Add(TStructure(4, 0x30, h++).Word(0x1A, l1).Word(0x1C, l2).Word(0x1E, l3).Byte(0x04, 1).Byte(0x07, 2)
                 .Strings({"CPU", "Maker"}));
    for (int i = 0; i < 8; ++i)
      b.Add(TStructure(17, 0x28, h++).Word(0x04, 0x1000).Word(0x0C, 0x4000).Byte(0x10, 1).Byte(0x11, 2)
                .Byte(0x17, 3).Byte(0x18, 4).Strings({"DIMM", "BANK", "Maker", "SN-1234-5678"}))
          .Add(TStructure(20, 0x13, h++));
    b.Add(TStructure(8, 0x09, h++).Byte(0x04, 1).Strings({"USB"}))
        .Add(TStructure(9, 0x11, h++).Byte(0x04, 1).Strings({"PCIE"}))
        .Add(TStructure(28, 0x16, h++).Byte(0x04, 1).Strings({"Temp"}))
        .Add(TStructure(41, 0x0B, h++).Strings({"Onboard LAN"}));
  }
  b.EndOfTable();
  return b.Bytes();
}

std::string TableFile(const std::vector<std::uint8_t>& aTable) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kr_bench_smbios_" + std::to_string(::getpid()) + "_" +
                                                  std::to_string(aTable.size()) + ".bin"))
          .string();
  TInjectedFirmwareTable firmware(aTable);
  TSMBios(true).SaveToFile(std::u16string(path.begin(), path.end()));
  return path;
}

void Report(benchmark::State& state, std::size_t aBytes, const TSMBios& s) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * aBytes));
  state.SetComplexityN(static_cast<std::int64_t>(aBytes));
  state.counters["structures"] = static_cast<double>(s.SMBiosTablesList().size());
}

void BM_LoadAndBuildFromMemory(benchmark::State& state) {
  const auto table = ServerTable(static_cast<std::size_t>(state.range(0)));
  TInjectedFirmwareTable firmware(table);
  for (auto _ : state) {
    TSMBios s(true);
    benchmark::DoNotOptimize(s.SysInfo()->SerialNumberStr());
  }
  Report(state, table.size(), TSMBios(true));
}

void BM_LoadAndBuildFromFile(benchmark::State& state) {
  const auto table = ServerTable(static_cast<std::size_t>(state.range(0)));
  const std::string path = TableFile(table);
  const std::u16string name(path.begin(), path.end());
  for (auto _ : state) {
    TSMBios s(name);
    benchmark::DoNotOptimize(s.SysInfo()->SerialNumberStr());
  }
  Report(state, table.size(), TSMBios(name));
  std::filesystem::remove(path);
}

BENCHMARK(BM_LoadAndBuildFromMemory)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Arg(30 << 10)->Complexity(benchmark::oN);
BENCHMARK(BM_LoadAndBuildFromFile)->RangeMultiplier(4)->Range(2 << 10, 512 << 10)->Arg(30 << 10)->Complexity(benchmark::oN);

}  // namespace
