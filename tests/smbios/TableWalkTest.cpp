#include <gtest/gtest.h>

#include "SMBiosTableBuilder.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::TInjectedFirmwareTable;
using test::TStructure;
using test::TTableBuilder;
using T = TSMBiosTablesTypes;

std::vector<std::uint8_t> TypesOf(const TSMBios& s) {
  std::vector<std::uint8_t> types;
  for (const TSMBiosTableEntry& e : s.SMBiosTablesList()) types.push_back(e.Header.TableType);
  return types;
}

TEST(SMBiosWalk, ListsStructuresInTableOrderAndStopsAtEndOfTable) {
  TTableBuilder b;
  b.Add(TStructure(0, 0x18, 0x0000).Strings({"Vendor"}))
      .Add(TStructure(1, 0x1B, 0x0001))  // no strings: two zero bytes
      .Add(TStructure(4, 0x2A, 0x0004).Strings({"CPU"}))
      .EndOfTable(0x0010)
      .Add(TStructure(2, 0x0F, 0x0002));  // after the end: not listed
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);

  EXPECT_EQ(TypesOf(s), (std::vector<std::uint8_t>{0, 1, 4, 127}));
  const auto& list = s.SMBiosTablesList();
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].index, b.Offset(i));
  EXPECT_EQ(list[2].Header.Length, 0x2A);
  EXPECT_EQ(list[3].Header.Handle, 0x0010);
  EXPECT_EQ(s.GetSMBiosTableEntries(T::EndofTable), 0);
  EXPECT_EQ(s.GetSMBiosTableEntries(T::ProcessorInformation), 1);
  EXPECT_FALSE(s.HasBaseBoardInfo());
  // The byte walk does not stop at the end-of-table structure.
  EXPECT_EQ(s.SearchSMBiosTable(T::BaseBoardInformation), b.Offset(4));
  EXPECT_EQ(s.SearchSMBiosTable(T::ProcessorInformation), b.Offset(2));
  EXPECT_EQ(s.SearchSMBiosTable(T::CacheInformation), -1);
}

// How the walk ends on tables that stop early or are malformed: what is listed, and that nothing past the
// end is read (the sanitizer build catches any stray read).
TEST(SMBiosWalk, StoppingRules) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> table;
    std::vector<std::uint8_t> types;
  };
  const std::vector<std::uint8_t> sys = TStructure(1, 0x08).Strings({"A"}).Bytes();
  auto with = [&](std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> t = sys;
    t.insert(t.end(), tail.begin(), tail.end());
    return t;
  };
  const Case cases[] = {
      {"empty table", {}, {}},
      {"no end-of-table: ends with the bytes", sys, {1}},
      {"three bytes left: no header", with({2, 8, 0}), {1}},
      {"header at the very end, no room for its set", with({2, 4, 0, 0}), {1, 2}},
      {"formatted area runs past the end", with({2, 0x40, 0, 0, 0, 0}), {1, 2}},
      {"string set without terminator", with({2, 4, 0, 0, 'a', 'b', 0, 'c'}), {1, 2}},
      {"set ends on the last byte", with({2, 4, 0, 0, 'a', 0, 0}), {1, 2}},
      {"length byte 0: the set starts at the header", with({3, 0, 0, 5, 4, 0, 0, 0, 0}), {1, 3, 5}},
  };
  for (const Case& c : cases) {
    // An exact-size heap copy, so that a read one past the end is a sanitizer error.
    TInjectedFirmwareTable firmware(std::vector<std::uint8_t>(c.table));
    const TSMBios s(true);
    EXPECT_EQ(TypesOf(s), c.types) << c.what;
    EXPECT_EQ(s.SearchSMBiosTable(T::EndofTable), -1) << c.what;
  }
}

TEST(SMBiosWalk, NextIndexFollowsStructuresOfOneType) {
  TTableBuilder b;
  b.Add(TStructure(4, 0x2A, 0x10)).Add(TStructure(7, 0x13, 0x20)).Add(TStructure(4, 0x2A, 0x11)).EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);
  const std::int32_t first = s.GetSMBiosTableNextIndex(T::ProcessorInformation, -1);
  EXPECT_EQ(first, b.Offset(0));
  const std::int32_t second = s.GetSMBiosTableNextIndex(T::ProcessorInformation, first);
  EXPECT_EQ(second, b.Offset(2));
  EXPECT_EQ(s.GetSMBiosTableNextIndex(T::ProcessorInformation, second), -1);
  EXPECT_EQ(s.GetSMBiosTableNextIndex(T::EndofTable, -1), b.Offset(3));  // found like any other
  EXPECT_EQ(s.GetSMBiosTableNextIndex(T::CacheInformation, -100), b.Offset(1));
  EXPECT_EQ(s.GetSMBiosTableEntries(T::ProcessorInformation), 2);
}

TEST(SMBiosWalk, GetSMBiosStringReadsFromTheTableStart) {
  TTableBuilder b;
  b.Add(TStructure(1, 0x08).Strings({"first", "second"})).EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);
  EXPECT_EQ(s.GetSMBiosString(8, 2), "second");
  EXPECT_EQ(s.GetSMBiosString(8, 0), "");
  EXPECT_EQ(s.GetSMBiosString(8, -1), "");
  EXPECT_EQ(s.GetSMBiosString(8, 3), "");
  EXPECT_EQ(s.GetSMBiosString(-5, 1), "");
  EXPECT_EQ(s.GetSMBiosString(1 << 30, 1), "");
}

TEST(SMBiosObject, VersionDataStringAndRawData) {
  TInjectedFirmwareTable firmware({0x41, 0x00, 0x7F, 0x20}, 2, 10, 7);
  const TSMBios s(true);
  EXPECT_EQ(s.DataString(), "A.. ");
  EXPECT_EQ(s.SmbiosVersion(), u"2.10");
  const TRawSMBIOSData raw = s.RawSMBIOSData();
  EXPECT_EQ(raw.Used20CallingMethod, 0);
  EXPECT_EQ(raw.DmiRevision, 7);
  EXPECT_EQ(raw.Length, 4u);
  ASSERT_NE(raw.SMBIOSTableData, nullptr);
  EXPECT_EQ(raw.SMBIOSTableData[0], 0x41);

  TInjectedFirmwareTable v30({}, 3, 0);
  EXPECT_EQ(TSMBios(true).SmbiosVersion(), u"3.0");
}

TEST(SMBiosObject, EmptyObjectAndNoInstance) {
  const TSMBios empty(false);
  EXPECT_EQ(empty.BiosInfo(), nullptr);
  EXPECT_EQ(empty.SysInfo(), nullptr);
  EXPECT_EQ(empty.SmbiosVersion(), u"0.0");
  EXPECT_TRUE(empty.SMBiosTablesList().empty());
  EXPECT_FALSE(empty.HasProcessorInfo() || empty.HasCacheInfo() || empty.HasBaseBoardInfo() ||
               empty.HasMemoryDeviceInfo() || empty.HasGroupAssociationsInfo() || empty.HasOEMStringsInfo());
  EXPECT_EQ(empty.RawSMBIOSData().SMBIOSTableData, nullptr);

  // The platform has no table: no error, and the two single readers exist and read empty.
  TInjectedFirmwareTable none(platform::TFirmwareTable{});
  const TSMBios s(true);
  EXPECT_EQ(s.RawSMBIOSData().Length, 0u);
  EXPECT_EQ(s.SmbiosVersion(), u"0.0");
  ASSERT_NE(s.SysInfo(), nullptr);
  ASSERT_NE(s.BiosInfo(), nullptr);
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "");
  EXPECT_EQ(s.BiosInfo()->VendorStr(), "");
}

TEST(SMBiosObject, AcquisitionErrorsPropagateOutOfTheConstructor) {
  auto previous = platform::SetFirmwareTableSource(
      [](const platform::TFirmwareTableRequest&) -> platform::TFirmwareTable { throw EOSError("denied", 13); });
  EXPECT_THROW(TSMBios(true), EOSError);
  platform::SetFirmwareTableSource(std::move(previous));
}

TEST(SMBiosReaders, ArraysHoldEveryStructureOfTheirTypeInTableOrder) {
  // Every reader type once, some twice, plus types that have no reader.
  const std::uint8_t withReader[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 21, 22, 26, 27, 28, 29};
  TTableBuilder b;
  std::uint16_t handle = 1;
  for (std::uint8_t t : withReader) b.Add(TStructure(t, 0x30, handle++).Strings({"s" + std::to_string(t)}));
  b.Add(TStructure(15, 0x10, 100));
  b.Add(TStructure(200, 0x10, 101));
  b.Add(TStructure(4, 0x30, 102).Strings({"second cpu"}));
  b.Add(TStructure(26, 0x16, 103).Strings({"second probe"})).EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);

  EXPECT_EQ(s.SMBiosTablesList().size(), std::size(withReader) + 5);
  ASSERT_EQ(s.ProcessorInfo().size(), 2u);
  EXPECT_EQ(s.ProcessorInfo()[1].RAWProcessorInformation.String(1), "second cpu");
  ASSERT_EQ(s.VoltageProbeInformation().size(), 2u);
  EXPECT_EQ(s.VoltageProbeInformation()[1].GetDescriptionStr(), "");  // string number byte is 0
  EXPECT_EQ(s.VoltageProbeInformation()[1].RAWVoltageProbeInfo.String(1), "second probe");
  EXPECT_EQ(s.BiosInfo()->RAWBiosInformation.String(1), "s0");
  EXPECT_EQ(s.SysInfo()->RAWSystemInformation.String(1), "s1");
  const std::pair<bool, std::string> each[] = {
      {s.HasBaseBoardInfo(), s.BaseBoardInfo()[0].RAWBaseBoardInformation.String(1)},
      {s.HasEnclosureInfo(), s.EnclosureInfo()[0].RAWEnclosureInformation.String(1)},
      {s.HasMemoryControllerInfo(), s.MemoryControllerInfo()[0].RAWMemoryControllerInformation.String(1)},
      {s.HasMemoryModuleInfo(), s.MemoryModuleInfo()[0].RAWMemoryModuleInformation.String(1)},
      {s.HasCacheInfo(), s.CacheInfo()[0].RAWCacheInformation.String(1)},
      {s.HasPortConnectorInfo(), s.PortConnectorInfo()[0].RAWPortConnectorInformation.String(1)},
      {s.HasSystemSlotInfo(), s.SystemSlotInfo()[0].RAWSystemSlotInformation.String(1)},
      {s.HasOnBoardSystemInfo(), s.OnBoardSystemInfo()[0].RAWOnBoardSystemInfo.String(1)},
      {s.HasOEMStringsInfo(), s.OEMStringsInfo()[0].RAWOEMStringsInformation.String(1)},
      {s.HasSystemConfInfo(), s.SystemConfInfo()[0].RAWSystemConfInformation.String(1)},
      {s.HasBIOSLanguageInfo(), s.BIOSLanguageInfo()[0].RAWBIOSLanguageInformation.String(1)},
      {s.HasGroupAssociationsInfo(), s.GroupAssociationsInformation()[0].RAWGroupAssociationsInformation.String(1)},
      {s.HasPhysicalMemoryArrayInfo(), s.PhysicalMemoryArrayInfo()[0].RAWPhysicalMemoryArrayInformation.String(1)},
      {s.HasMemoryDeviceInfo(), s.MemoryDeviceInfo()[0].RAWMemoryDeviceInfo.String(1)},
      {s.HasMemoryArrayMappedAddressInfo(),
       s.MemoryArrayMappedAddressInformation()[0].RAWMemoryArrayMappedAddressInfo.String(1)},
      {s.HasMemoryDeviceMappedAddressInfo(),
       s.MemoryDeviceMappedAddressInformation()[0].RAWMemoryDeviceMappedAddressInfo.String(1)},
      {s.HasBuiltInPointingDeviceInfo(), s.BuiltInPointingDeviceInformation()[0].RAWBuiltInPointingDeviceInfo.String(1)},
      {s.HasBatteryInfo(), s.BatteryInformation()[0].RAWBatteryInfo.String(1)},
      {s.HasVoltageProbeInfo(), s.VoltageProbeInformation()[0].RAWVoltageProbeInfo.String(1)},
      {s.HasCoolingDeviceInfo(), s.CoolingDeviceInformation()[0].RAWCoolingDeviceInfo.String(1)},
      {s.HasTemperatureProbeInfo(), s.TemperatureProbeInformation()[0].RAWTemperatureProbeInfo.String(1)},
      {s.HasElectricalCurrentProbeInfo(),
       s.ElectricalCurrentProbeInformation()[0].RAWElectricalCurrentProbeInfo.String(1)},
  };
  const std::string expected[] = {"s2", "s3", "s5", "s6", "s7", "s8", "s9", "s10", "s11", "s12", "s13",
                                  "s14", "s16", "s17", "s19", "s20", "s21", "s22", "s26", "s27", "s28", "s29"};
  ASSERT_EQ(std::size(each), std::size(expected));
  for (std::size_t i = 0; i < std::size(each); ++i) {
    EXPECT_TRUE(each[i].first) << expected[i];
    EXPECT_EQ(each[i].second, expected[i]);
  }
}

TEST(SMBiosReaders, TablesBeyond32KiBAreReadWhole) {
  TTableBuilder b;
  for (int i = 0; i < 2000; ++i) b.Add(TStructure(17, 0x28, static_cast<std::uint16_t>(i + 1)).Strings({"DIMM " + std::to_string(i)}).Byte(0x10, 1));
  b.Add(TStructure(1, 0x1B).Byte(0x07, 1).Strings({"SERIAL-AT-THE-END"})).EndOfTable();
  ASSERT_GT(b.Bytes().size(), 65536u);
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);
  EXPECT_EQ(s.RawSMBIOSData().Length, b.Bytes().size());
  ASSERT_EQ(s.MemoryDeviceInfo().size(), 2000u);
  EXPECT_EQ(s.MemoryDeviceInfo()[1999].GetDeviceLocatorStr(), "DIMM 1999");
  EXPECT_EQ(s.SysInfo()->SerialNumberStr(), "SERIAL-AT-THE-END");
  EXPECT_EQ(s.SMBiosTablesList().back().Header.TableType, 127);
}

TEST(SMBiosReaders, ProcessorCacheAndMemoryArrayLinks) {
  TTableBuilder b;
  b.Add(TStructure(7, 0x13, 0x0700).Strings({"L1"}).Byte(0x04, 1))
      .Add(TStructure(7, 0x13, 0x0701).Strings({"L2 first"}).Byte(0x04, 1))
      .Add(TStructure(7, 0x13, 0x0701).Strings({"L2 duplicate"}).Byte(0x04, 1))
      .Add(TStructure(4, 0x2A, 0x0400).Word(0x1A, 0x0700).Word(0x1C, 0x0701).Word(0x1E, 0x0000))
      .Add(TStructure(4, 0x2A, 0x0401).Word(0x1A, 0xFFFF).Word(0x1C, 0x0999).Word(0x1E, 0x0700))
      // Too short for the cache handles: they read 0, not the next structure's bytes (whose handle at
      // 1Ch from here is 0FFFFh, a cache).
      .Add(TStructure(4, 0x18, 0x0402))
      .Add(TStructure(7, 0x13, 0xFFFF).Strings({"odd handle"}).Byte(0x04, 1))
      .Add(TStructure(16, 0x17, 0x1000))
      .Add(TStructure(17, 0x28, 0x1100).Word(0x04, 0x1000))
      .Add(TStructure(17, 0x28, 0x1101).Word(0x04, 0x0000))
      .Add(TStructure(17, 0x28, 0x1102).Word(0x04, 0x2000))
      .EndOfTable();
  TInjectedFirmwareTable firmware(b.Bytes());
  const TSMBios s(true);
  const auto& cpu = s.ProcessorInfo();
  ASSERT_EQ(cpu.size(), 3u);
  ASSERT_NE(cpu[0].L1Chache, nullptr);
  EXPECT_EQ(cpu[0].L1Chache->SocketDesignationStr(), "L1");
  ASSERT_NE(cpu[0].L2Chache, nullptr);
  EXPECT_EQ(cpu[0].L2Chache->SocketDesignationStr(), "L2 first");
  EXPECT_EQ(cpu[0].L3Chache, nullptr);  // handle 0
  ASSERT_NE(cpu[1].L1Chache, nullptr);  // 0FFFFh links only because a cache bears it
  EXPECT_EQ(cpu[1].L1Chache->SocketDesignationStr(), "odd handle");
  EXPECT_EQ(cpu[1].L2Chache, nullptr);  // no such handle
  EXPECT_EQ(cpu[1].L3Chache, &s.CacheInfo()[0]);
  EXPECT_EQ(cpu[2].L1Chache, nullptr);
  EXPECT_EQ(cpu[2].L2Chache, nullptr);

  const auto& dimm = s.MemoryDeviceInfo();
  ASSERT_EQ(dimm.size(), 3u);
  EXPECT_EQ(dimm[0].PhysicalMemoryArray, &s.PhysicalMemoryArrayInfo()[0]);
  EXPECT_EQ(dimm[1].PhysicalMemoryArray, nullptr);
  EXPECT_EQ(dimm[2].PhysicalMemoryArray, nullptr);
}

}  // namespace
}  // namespace kr::smbios
