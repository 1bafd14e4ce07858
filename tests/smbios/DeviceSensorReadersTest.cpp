#include <gtest/gtest.h>

#include "SMBiosDecoderCases.h"
#include "SMBiosTableBuilder.h"
#include "rtl/Exceptions.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {
namespace {

using test::ExpectDecodes;
using test::TStructure;
using test::TStructureStore;

std::uint8_t B(std::uint32_t v) { return static_cast<std::uint8_t>(v); }

TEST(SMBiosPortConnector, StringsAndDecoders) {
  TStructureStore store;
  const auto port = store.Read<TPortConnectorInformation>(
      TStructure(8, 0x09).Byte(0x04, 1).Byte(0x05, 0x0B).Byte(0x06, 2).Byte(0x07, 0x12).Strings({"J1", "USB0"}));
  EXPECT_EQ(port.InternalReferenceDesignatorStr(), "J1");
  EXPECT_EQ(port.ExternalReferenceDesignatorStr(), "USB0");
  EXPECT_EQ(port.GetConnectorType(port.RAWPortConnectorInformation.Byte(0x05)), "RJ-45");
  EXPECT_EQ(port.GetConnectorType(port.RAWPortConnectorInformation.Byte(0x07)), "Access Bus (USB)");

  ExpectDecodes<std::string>("connector type", [&](std::uint32_t v) { return port.GetConnectorType(B(v)); },
                             {{0x00, "None"}, {0x0F, "PS/2"}, {0x22, "SAS/SATA Plug Receptacle"}, {0xA0, "PC-98"},
                              {0xA4, "PC-98Full"},
                              {0xFF, "Other  Use Reference Designator Strings to supply information"},
                              {0x23, "Unknown"}, {0xA5, "Unknown"}});
  ExpectDecodes<std::string>("port type", [&](std::uint32_t v) {
    return store.Read<TPortConnectorInformation>(TStructure(8, 0x09).Byte(0x08, B(v))).PortTypeStr();
  }, {{0x00, "None"}, {0x10, "USB"}, {0x12, "PCMCIA Type I2"}, {0x21, "SAS"}, {0xA1, "8251 FIFO Compatible"},
      {0xFF, "Other"}, {0x22, "Unknown"}, {0xA2, "Unknown"}});
}

TEST(SMBiosSystemSlot, StringsAndDecoders) {
  TStructureStore store;
  const auto slot = [&](std::size_t offset, std::uint32_t v) {
    return store.Read<TSystemSlotInformation>(TStructure(9, 0x11).Byte(offset, B(v)));
  };
  EXPECT_EQ(store.Read<TSystemSlotInformation>(TStructure(9, 0x11).Byte(0x04, 1).Strings({"PCIE1"})).SlotDesignationStr(),
            "PCIE1");
  ExpectDecodes<std::string>("slot type", [&](std::uint32_t v) { return slot(0x05, v).GetSlotType(); },
                             {{0x01, "Other"}, {0x02, "Unknown"}, {0x0E, "PCI  66MHz Capable"}, {0x13, "AGP 8X"},
                              {0x14, "Unknown"}, {0xA5, "PCI Express"}, {0xB6, "PCI Express Gen 3 x16"},
                              {0xB7, "Unknown"}});
  ExpectDecodes<std::string>("bus width", [&](std::uint32_t v) { return slot(0x06, v).GetSlotDataBusWidth(); },
                             {{0x03, "8 bit"}, {0x08, "1x or x1"}, {0x0E, "32x or x32"}, {0x0F, "Unknown"}});
  ExpectDecodes<std::string>("usage", [&](std::uint32_t v) { return slot(0x07, v).GetCurrentUsage(); },
                             {{0x01, "Other"}, {0x03, "Available"}, {0x04, "In use"}, {0x02, "Unknown"}});
  ExpectDecodes<std::string>("length", [&](std::uint32_t v) { return slot(0x08, v).GetSlotLength(); },
                             {{0x03, "Short Length"}, {0x04, "Long Length"}, {0x05, "Unknown"}});
}

TEST(SMBiosOnBoardDevice, EnabledBitAndType) {
  TStructureStore store;
  const auto device = [&](std::uint8_t b) {
    return store.Read<TOnBoardSystemInformation>(TStructure(10, 0x06).Byte(0x04, b).Byte(0x05, 1).Strings({"LAN"}));
  };
  EXPECT_TRUE(device(0x85).Enabled());
  EXPECT_EQ(device(0x85).GetTypeDescription(), "Ethernet");
  EXPECT_FALSE(device(0x03).Enabled());
  EXPECT_EQ(device(0x03).GetTypeDescription(), "Video");
  EXPECT_EQ(device(0x8A).GetTypeDescription(), "SAS Controller");
  EXPECT_EQ(device(0x8B).GetTypeDescription(), "Unknown");
  EXPECT_EQ(device(0x85).GetDescription(), "LAN");
}

TEST(SMBiosPointingDevice, DecodersGiveUtf16) {
  TStructureStore store;
  ExpectDecodes<std::u16string>("pointing type", [&](std::uint32_t v) {
    return store.Read<TBuiltInPointingDeviceInformation>(TStructure(21, 0x07).Byte(0x04, B(v))).GetType();
  }, {{0x01, "Other"}, {0x07, "Touch Pad"}, {0x09, "Optical Sensor"}, {0x02, "Unknown"}, {0x0A, "Unknown"}});
  ExpectDecodes<std::u16string>("pointing interface", [&](std::uint32_t v) {
    return store.Read<TBuiltInPointingDeviceInformation>(TStructure(21, 0x07).Byte(0x05, B(v))).GetInterface();
  }, {{0x04, "PS/2"}, {0x08, "ADB (Apple Desktop Bus)"}, {0xA2, "USB"}, {0x09, "Unknown"}, {0xA3, "Unknown"}});
}

TEST(SMBiosBattery, StringsChemistryAndDate) {
  TStructureStore store;
  const auto battery = store.Read<TBatteryInformation>(
      TStructure(22, 0x1A).Byte(0x04, 1).Byte(0x05, 2).Byte(0x06, 3).Byte(0x07, 4).Byte(0x08, 5).Byte(0x0E, 6)
          .Byte(0x14, 7).Word(0x12, 0x4A21)
          .Strings({"Front", "Maker", "01/01/2017", "SN", "Name", "1.0", "LiP"}));
  EXPECT_EQ(battery.GetLocationStr() + battery.GetManufacturerStr() + battery.GetManufacturerDateStr() +
                battery.GetSerialNumberStr() + battery.GetDeviceNameStr() + battery.GetSBDSVersionNumberStr() +
                battery.GetSBDSDeviceChemistryStr(),
            "FrontMaker01/01/2017SNName1.0LiP");
  using namespace std::chrono;
  EXPECT_EQ(battery.GetSBDSManufacturerDate(), year_month_day(year(2017), month(1), day(1)));

  const auto date = [&](std::uint16_t w) {
    return store.Read<TBatteryInformation>(TStructure(22, 0x1A).Word(0x12, w)).GetSBDSManufacturerDate();
  };
  EXPECT_EQ(date((44 << 9) | (2 << 5) | 29), year_month_day(year(2024), month(2), day(29)));  // a leap day
  for (std::uint16_t bad : {std::uint16_t{0}, std::uint16_t((45 << 9) | (2 << 5) | 29), std::uint16_t((1 << 9) | (13 << 5) | 1),
                            std::uint16_t((1 << 9) | (4 << 5) | 31)})
    EXPECT_THROW(date(bad), EConvertError) << std::hex << bad;

  ExpectDecodes<std::string>("chemistry", [&](std::uint32_t v) {
    return store.Read<TBatteryInformation>(TStructure(22, 0x1A).Byte(0x09, B(v))).GetDeviceChemistry();
  }, {{0x01, "Other"}, {0x06, "Lithium-ion"}, {0x08, "Lithium Polymer"}, {0x02, "Unknown"}, {0x09, "Unknown"}});
}

TEST(SMBiosProbes, StatusAndLocationBits) {
  TStructureStore store;
  const auto temp = [&](std::uint8_t b) {
    return store.Read<TTemperatureProbeInformation>(TStructure(28, 0x16).Byte(0x04, 1).Byte(0x05, b).Strings({"CPU"}));
  };
  EXPECT_EQ(temp(0x6E).GetStatus(), "OK");
  EXPECT_EQ(temp(0x6E).GetLocation(), "Unknown");  // 01110 is not listed
  EXPECT_EQ(temp(0x63).GetLocation(), "Processor");
  EXPECT_EQ(temp(0x6F).GetLocation(), "Drive Back Plane");
  EXPECT_EQ(temp(0x0C).GetLocation(), "Front Panel Board");
  EXPECT_EQ(temp(0x03).GetStatus(), "Unknown");  // 000
  EXPECT_EQ(temp(0xE3).GetStatus(), "Unknown");  // 111
  EXPECT_EQ(temp(0xC3).GetStatus(), "Non-recoverable");
  EXPECT_EQ(temp(0x63).GetDescriptionStr(), "CPU");

  const auto voltage = store.Read<TVoltageProbeInformation>(TStructure(26, 0x16).Byte(0x04, 1).Byte(0x05, 0x8B).Strings({"Vcore"}));
  EXPECT_EQ(voltage.GetStatus(), "Non-critical");
  EXPECT_EQ(voltage.GetLocation(), "Add-in Card");
  EXPECT_EQ(voltage.GetDescriptionStr(), "Vcore");
  // The temperature probe's extra locations are not voltage locations.
  EXPECT_EQ(store.Read<TVoltageProbeInformation>(TStructure(26, 0x16).Byte(0x05, 0x6C)).GetLocation(), "Unknown");

  const auto current = store.Read<TElectricalCurrentProbeInformation>(
      TStructure(29, 0x16).Byte(0x04, 1).Byte(0x05, 0xA7).Strings({"12V"}));
  EXPECT_EQ(current.GetStatus(), "Critical");
  EXPECT_EQ(current.GetLocation(), "Motherboard");
  EXPECT_EQ(current.GetDescriptionStr(), "12V");

  const auto fan = [&](std::uint8_t b) {
    return store.Read<TCoolingDeviceInformation>(TStructure(27, 0x0F).Byte(0x06, b).Byte(0x0E, 1).Strings({"Fan 1"}));
  };
  EXPECT_EQ(fan(0x70).GetStatus(), "OK");
  EXPECT_EQ(fan(0x70).GetDeviceType(), "Active Cooling");
  EXPECT_EQ(fan(0x71).GetDeviceType(), "Passive Cooling");
  EXPECT_EQ(fan(0x69).GetDeviceType(), "Integrated Refrigeration");
  EXPECT_EQ(fan(0x6A).GetDeviceType(), "Unknown");
  EXPECT_EQ(fan(0x23).GetStatus(), "Other");
  EXPECT_EQ(fan(0x70).GetDescriptionStr(), "Fan 1");
}

}  // namespace
}  // namespace kr::smbios
