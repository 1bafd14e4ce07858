#include <gtest/gtest.h>

#include "SMBiosDecoderCases.h"
#include "SMBiosTableBuilder.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::ExpectDecodes;
using test::TStructure;
using test::TStructureStore;

std::uint8_t B(std::uint32_t v) { return static_cast<std::uint8_t>(v); }

TEST(SMBiosProcessor, Voltage) {
  TStructureStore store;
  const std::pair<std::uint8_t, double> cases[] = {
      {0x8C, 1.2}, {0x80, 0.0}, {0xFF, 12.7}, {0x02, 3.3}, {0x03, 5.0}, {0x04, 2.9}, {0x06, 3.3}, {0x00, 0.0}, {0x08, 0.0}};
  for (const auto& [code, volts] : cases)
    EXPECT_DOUBLE_EQ(store.Read<TProcessorInformation>(TStructure(4, 0x2A).Byte(0x11, code)).GetProcessorVoltaje(),
                     volts)
        << std::hex << int(code);
}

TEST(SMBiosProcessor, FamilyFromByteOrFamily2Word) {
  TStructureStore store;
  struct Case {
    std::uint8_t family;
    std::uint16_t family2;
    const char* text;
  };
  const Case cases[] = {
      {0xFE, 0x0118, "ARM"},
      {0xC6, 0x00C6, "Intel? Core i7 processor"},  // family 2 below 0FFh: the byte decides
      {0x16, 0x0000, "Available for assignment"},
      {0x00, 0x0000, "Unknown"},
      {0x01, 0x0000, "Other"},
      {0x02, 0x0000, "Unknown"},
      {0xA9, 0x0000, "Quad-Core Intel? Xeon? processor"},
      {0xAA, 0x0000, "Quad-Core Intel? Xeon? processor"},
      {0xCC, 0x0000, "z/Architectur base"},
      {0xFF, 0x0000, "Reserved"},
      {0x01, 0x00FF, "Unknown"},  // family 2 decides whatever the byte holds
      {0x01, 0x0100, "These values are available for assignment"},
      {0x01, 0x01F4, "Video Processor"},
      {0x01, 0x01FF, "These values are available for assignment"},
      {0x01, 0x0200, "Available for assignment"},
      {0x01, 0xFFFD, "Available for assignment"},
      {0x01, 0xFFFE, "Reserved"},
      {0x01, 0xFFFF, "Reserved"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store.Read<TProcessorInformation>(TStructure(4, 0x2A).Byte(0x06, c.family).Word(0x28, c.family2))
                  .ProcessorFamilyStr(),
              c.text)
        << std::hex << int(c.family) << "/" << c.family2;
  // An SMBIOS 2.5 processor (length 28h) has no family 2: the word past it is not read from the table.
  EXPECT_EQ(store.Read<TProcessorInformation>(TStructure(4, 0x28).Byte(0x06, 0x01).Strings({"\x18\x01"}))
                .ProcessorFamilyStr(),
            "Other");
}

TEST(SMBiosProcessor, StringsAndDecoders) {
  TStructureStore store;
  const auto cpu = store.Read<TProcessorInformation>(TStructure(4, 0x2A)
                                                         .Byte(0x04, 1).Byte(0x07, 2).Byte(0x10, 3).Byte(0x20, 4)
                                                         .Byte(0x21, 5).Byte(0x22, 6)
                                                         .Strings({"Socket", "Maker", "Version", "SN", "Tag", "PN"}));
  EXPECT_EQ(cpu.SocketDesignationStr() + cpu.ProcessorManufacturerStr() + cpu.ProcessorVersionStr() +
                cpu.SerialNumberStr() + cpu.AssetTagStr() + cpu.PartNumberStr(),
            "SocketMakerVersionSNTagPN");
  ExpectDecodes<std::string>("processor type", [&](std::uint32_t v) {
    return store.Read<TProcessorInformation>(TStructure(4, 0x2A).Byte(0x05, B(v))).ProcessorTypeStr();
  }, {{0x01, "Other"}, {0x03, "Central Processor"}, {0x06, "Video Processor"}, {0x02, "Unknown"}, {0x07, "Unknown"}});
  ExpectDecodes<std::string>("processor upgrade", [&](std::uint32_t v) {
    return store.Read<TProcessorInformation>(TStructure(4, 0x2A).Byte(0x19, B(v))).ProcessorUpgradeStr();
  }, {{0x01, "Other"}, {0x02, "Unknown"}, {0x0E, "Socket A (Socket 462)"}, {0x18, "Socket F (1207)"},
      {0x2A, "Socket FM2"}, {0x2B, "Unknown"}, {0x00, "Unknown"}});
}

TEST(SMBiosCache, SizesTypesAndAssociativity) {
  TStructureStore store;
  const std::pair<std::uint16_t, std::int32_t> sizes[] = {{0x8040, 4096}, {0x0100, 256}, {0x8001, 64}, {0x0000, 0},
                                                          {0xFFFF, 0x7FFF * 64}};
  for (const auto& [word, kb] : sizes) {
    const auto cache = store.Read<TCacheInformation>(TStructure(7, 0x13).Word(0x07, word).Word(0x09, word));
    EXPECT_EQ(cache.GetMaximumCacheSize(), kb) << std::hex << word;
    EXPECT_EQ(cache.GetInstalledCacheSize(), kb) << std::hex << word;
  }
  using S = TCacheSRAMType;
  const auto sram = [&](std::uint16_t w) {
    return store.Read<TCacheInformation>(TStructure(7, 0x13).Word(0x0B, w).Word(0x0D, w));
  };
  EXPECT_EQ(sram(0x0028).GetSupportedSRAMType(), (TCacheSRAMTypes{S::SRBurst, S::SRSynchronous}));
  EXPECT_TRUE(sram(0x0080).GetSupportedSRAMType().Empty());
  EXPECT_EQ(sram(0xFF7F).GetCurrentSRAMType(),
            (TCacheSRAMTypes{S::SROther, S::SRUnknown, S::SRNon_Burst, S::SRBurst, S::SRPipelineBurst,
                             S::SRSynchronous, S::SRAsynchronous}));

  const auto types = [&](std::uint8_t ec, std::uint8_t sc) {
    return store.Read<TCacheInformation>(TStructure(7, 0x13).Byte(0x10, ec).Byte(0x11, sc));
  };
  EXPECT_EQ(types(0, 0).GetErrorCorrectionType(), TErrorCorrectionType::ECFiller);
  EXPECT_EQ(types(5, 0).GetErrorCorrectionType(), TErrorCorrectionType::ECSingle_bitECC);
  EXPECT_EQ(types(6, 0).GetErrorCorrectionType(), TErrorCorrectionType::ECMulti_bitECC);
  EXPECT_EQ(types(7, 0).GetErrorCorrectionType(), TErrorCorrectionType::ECUnknown);
  EXPECT_EQ(types(0, 0).GetSystemCacheType(), TSystemCacheType::SCFiller);
  EXPECT_EQ(types(0, 5).GetSystemCacheType(), TSystemCacheType::SCUnified);
  EXPECT_EQ(types(0, 6).GetSystemCacheType(), TSystemCacheType::SCUnknown);
  EXPECT_EQ(types(0, 0xFF).GetSystemCacheType(), TSystemCacheType::SCUnknown);

  ExpectDecodes<std::string>("associativity", [&](std::uint32_t v) {
    return store.Read<TCacheInformation>(TStructure(7, 0x13).Byte(0x12, B(v))).AssociativityStr();
  }, {{0x01, "Other"}, {0x03, "Direct Mapped"}, {0x07, "8-way Set-Associative"}, {0x0E, "20-way Set-Associative"},
      {0x02, "Unknown"}, {0x0F, "Unknown"}});
  EXPECT_EQ(store.Read<TCacheInformation>(TStructure(7, 0x13).Byte(0x04, 1).Strings({"L2 Cache"})).SocketDesignationStr(),
            "L2 Cache");
}

TEST(SMBiosMemoryDevice, Size) {
  TStructureStore store;
  struct Case {
    std::uint16_t size;
    std::uint32_t extended;
    std::uint32_t megabytes;
  };
  const Case cases[] = {{0x4000, 0, 16384}, {0x8200, 0, 0}, {0x8800, 0, 2}, {0x7FFF, 0x00020000, 131072},
                        {0x0000, 0x1234, 0}, {0xFFFF, 0, 31}, {0x0400, 0xFFFFFFFF, 1024}};
  for (const Case& c : cases)
    EXPECT_EQ(store.Read<TMemoryDeviceInformation>(TStructure(17, 0x22).Word(0x0C, c.size).DWord(0x1C, c.extended))
                  .GetSize(),
              c.megabytes)
        << std::hex << c.size;
  // An SMBIOS 2.3 device (length 1Bh) has no extended size: 7FFFh reads 0 there, not the string set.
  EXPECT_EQ(store.Read<TMemoryDeviceInformation>(TStructure(17, 0x1B).Word(0x0C, 0x7FFF).Strings({"\x01\x01\x01\x01\x01\x01"}))
                .GetSize(),
            0u);
}

TEST(SMBiosMemoryDevice, StringsAndDecoders) {
  TStructureStore store;
  const auto dimm = store.Read<TMemoryDeviceInformation>(
      TStructure(17, 0x22).Byte(0x10, 1).Byte(0x11, 2).Byte(0x17, 3).Byte(0x18, 4).Byte(0x19, 5).Byte(0x1A, 6)
          .Strings({"DIMM_A1", "BANK 0", "Maker", "SN", "Tag", "PN"}));
  EXPECT_EQ(dimm.GetDeviceLocatorStr() + "|" + dimm.GetBankLocatorStr() + "|" + dimm.ManufacturerStr() + "|" +
                dimm.SerialNumberStr() + "|" + dimm.AssetTagStr() + "|" + dimm.PartNumberStr(),
            "DIMM_A1|BANK 0|Maker|SN|Tag|PN");
  ExpectDecodes<std::string>("form factor", [&](std::uint32_t v) {
    return store.Read<TMemoryDeviceInformation>(TStructure(17, 0x22).Byte(0x0E, B(v))).GetFormFactor();
  }, {{0x01, "Other"}, {0x09, "DIMM"}, {0x0D, "SODIMM"}, {0x0F, "FB-DIMM"}, {0x02, "Unknown"}, {0x10, "Unknown"}});
  ExpectDecodes<std::string>("memory type", [&](std::uint32_t v) {
    return store.Read<TMemoryDeviceInformation>(TStructure(17, 0x22).Byte(0x12, B(v))).GetMemoryTypeStr();
  }, {{0x01, "Other"}, {0x03, "DRAM"}, {0x14, "DDR2 FB-DIMM"}, {0x15, "Reserved"}, {0x16, "Reserved"},
      {0x17, "Reserved"}, {0x18, "DDR3"}, {0x19, "FBD2"}, {0x1A, "Unknown"}, {0x02, "Unknown"}});
}

TEST(SMBiosMemoryArrayControllerModule, Decoders) {
  TStructureStore store;
  ExpectDecodes<std::string>("array location", [&](std::uint32_t v) {
    return store.Read<TPhysicalMemoryArrayInformation>(TStructure(16, 0x17).Byte(0x04, B(v))).GetLocationStr();
  }, {{0x01, "Other"}, {0x03, "System board or motherboard"}, {0x05, "EISA add-on card"}, {0x06, "Unknown"},
      {0x02, "Unknown"}});
  ExpectDecodes<std::string>("array use", [&](std::uint32_t v) {
    return store.Read<TPhysicalMemoryArrayInformation>(TStructure(16, 0x17).Byte(0x05, B(v))).GetUseStr();
  }, {{0x01, "Other"}, {0x03, "System memory"}, {0x07, "Cache memory"}, {0x08, "Unknown"}});
  ExpectDecodes<std::string>("array error correction", [&](std::uint32_t v) {
    return store.Read<TPhysicalMemoryArrayInformation>(TStructure(16, 0x17).Byte(0x06, B(v))).GetErrorCorrectionStr();
  }, {{0x01, "Other"}, {0x03, "None"}, {0x05, "Single-bit ECC"}, {0x07, "CRC"}, {0x08, "Unknown"}});

  ExpectDecodes<std::u16string>("error detecting", [&](std::uint32_t v) {
    return store.Read<TMemoryControllerInformation>(TStructure(5, 0x0F).Byte(0x04, B(v))).GetErrorDetectingMethodDescr();
  }, {{0x01, "Other"}, {0x04, "8-bit Parity"}, {0x08, "CRC"}, {0x09, "Unknown"}, {0x02, "Unknown"}});
  ExpectDecodes<std::u16string>("supported interleave", [&](std::uint32_t v) {
    return store.Read<TMemoryControllerInformation>(TStructure(5, 0x0F).Byte(0x06, B(v))).GetSupportedInterleaveDescr();
  }, {{0x01, "Other"}, {0x03, "One-Way Interleave"}, {0x07, "Sixteen-Way Interleave"}, {0x08, "Unknown"}});
  ExpectDecodes<std::u16string>("current interleave", [&](std::uint32_t v) {
    return store.Read<TMemoryControllerInformation>(TStructure(5, 0x0F).Byte(0x07, B(v))).GetCurrentInterleaveDescr();
  }, {{0x04, "Two-Way Interleave"}, {0x00, "Unknown"}});

  EXPECT_EQ(store.Read<TMemoryModuleInformation>(TStructure(6, 0x0C).Byte(0x04, 1).Strings({"SIMM 1"}))
                .GetSocketDesignationDescr(),
            "SIMM 1");
}

}  // namespace
}  // namespace kr::smbios
