#include "smbios/SMBiosDecoders.h"

namespace kr::smbios {

namespace {

// Port connector type, type 8 offsets 05h and 07h.
constexpr TDecoderEntry kConnectorType[] = {
    {0x00, "None"},
    {0x01, "Centronics"},
    {0x02, "Mini Centronics"},
    {0x03, "Proprietary"},
    {0x04, "DB-25 pin male"},
    {0x05, "DB-25 pin female"},
    {0x06, "DB-15 pin male"},
    {0x07, "DB-15 pin female"},
    {0x08, "DB-9 pin male"},
    {0x09, "DB-9 pin female"},
    {0x0A, "RJ-11"},
    {0x0B, "RJ-45"},
    {0x0C, "50-pin MiniSCSI"},
    {0x0D, "Mini-DIN"},
    {0x0E, "Micro-DIN"},
    {0x0F, "PS/2"},
    {0x10, "Infrared"},
    {0x11, "HP-HIL"},
    {0x12, "Access Bus (USB)"},
    {0x13, "SSA SCSI"},
    {0x14, "Circular DIN-8 male"},
    {0x15, "Circular DIN-8 female"},
    {0x16, "On Board IDE"},
    {0x17, "On Board Floppy"},
    {0x18, "9-pin Dual Inline (pin 10 cut)"},
    {0x19, "25-pin Dual Inline (pin 26 cut)"},
    {0x1A, "50-pin Dual Inline"},
    {0x1B, "68-pin Dual Inline"},
    {0x1C, "On Board Sound Input from CD-ROM"},
    {0x1D, "Mini-Centronics Type-14"},
    {0x1E, "Mini-Centronics Type-26"},
    {0x1F, "Mini-jack (headphones)"},
    {0x20, "BNC"},
    {0x21, "1394"},
    {0x22, "SAS/SATA Plug Receptacle"},
    {0xA0, "PC-98"},
    {0xA1, "PC-98Hireso"},
    {0xA2, "PC-H98"},
    {0xA3, "PC-98Note"},
    {0xA4, "PC-98Full"},
    {0xFF, "Other  Use Reference Designator Strings to supply information"},
};
static_assert(IsSortedTable(kConnectorType));

// Port type, type 8 offset 08h.
constexpr TDecoderEntry kPortType[] = {
    {0x00, "None"},
    {0x01, "Parallel Port XT/AT Compatible"},
    {0x02, "Parallel Port PS/2"},
    {0x03, "Parallel Port ECP"},
    {0x04, "Parallel Port EPP"},
    {0x05, "Parallel Port ECP/EPP"},
    {0x06, "Serial Port XT/AT Compatible"},
    {0x07, "Serial Port 16450 Compatible"},
    {0x08, "Serial Port 16550 Compatible"},
    {0x09, "Serial Port 16550A Compatible"},
    {0x0A, "SCSI Port"},
    {0x0B, "MIDI Port"},
    {0x0C, "Joy Stick Port"},
    {0x0D, "Keyboard Port"},
    {0x0E, "Mouse Port"},
    {0x0F, "SSA SCSI"},
    {0x10, "USB"},
    {0x11, "FireWire (IEEE P1394)"},
    {0x12, "PCMCIA Type I2"},
    {0x13, "PCMCIA Type II"},
    {0x14, "PCMCIA Type III"},
    {0x15, "Cardbus"},
    {0x16, "Access Bus Port"},
    {0x17, "SCSI II"},
    {0x18, "SCSI Wide"},
    {0x19, "PC-98"},
    {0x1A, "PC-98-Hireso"},
    {0x1B, "PC-H98"},
    {0x1C, "Video Port"},
    {0x1D, "Audio Port"},
    {0x1E, "Modem Port"},
    {0x1F, "Network Port"},
    {0x20, "SATA"},
    {0x21, "SAS"},
    {0xA0, "8251 Compatible"},
    {0xA1, "8251 FIFO Compatible"},
    {0xFF, "Other"},
};
static_assert(IsSortedTable(kPortType));

// Slot type, type 9 offset 05h.
constexpr TDecoderEntry kSlotType[] = {
    {0x01, "Other"},
    {0x03, "ISA"},
    {0x04, "MCA"},
    {0x05, "EISA"},
    {0x06, "PCI"},
    {0x07, "PC Card (PCMCIA)"},
    {0x08, "VL-VESA"},
    {0x09, "Proprietary"},
    {0x0A, "Processor Card Slot"},
    {0x0B, "Proprietary Memory Card Slot"},
    {0x0C, "I/O Riser Card Slot"},
    {0x0D, "NuBus"},
    {0x0E, "PCI  66MHz Capable"},
    {0x0F, "AGP"},
    {0x10, "AGP 2X"},
    {0x11, "AGP 4X"},
    {0x12, "PCI-X"},
    {0x13, "AGP 8X"},
    {0xA0, "PC-98/C20"},
    {0xA1, "PC-98/C24"},
    {0xA2, "PC-98/E"},
    {0xA3, "PC-98/Local Bus"},
    {0xA4, "PC-98/Card"},
    {0xA5, "PCI Express"},
    {0xA6, "PCI Express x1"},
    {0xA7, "PCI Express x2"},
    {0xA8, "PCI Express x4"},
    {0xA9, "PCI Express x8"},
    {0xAA, "PCI Express x16"},
    {0xAB, "PCI Express Gen 2"},
    {0xAC, "PCI Express Gen 2 x1"},
    {0xAD, "PCI Express Gen 2 x2"},
    {0xAE, "PCI Express Gen 2 x4"},
    {0xAF, "PCI Express Gen 2 x8"},
    {0xB0, "PCI Express Gen 2 x16"},
    {0xB1, "PCI Express Gen 3"},
    {0xB2, "PCI Express Gen 3 x1"},
    {0xB3, "PCI Express Gen 3 x2"},
    {0xB4, "PCI Express Gen 3 x4"},
    {0xB5, "PCI Express Gen 3 x8"},
    {0xB6, "PCI Express Gen 3 x16"},
};
static_assert(IsSortedTable(kSlotType));

// Slot data bus width, type 9 offset 06h.
constexpr TDecoderEntry kSlotDataBusWidth[] = {
    {0x01, "Other"},
    {0x03, "8 bit"},
    {0x04, "16 bit"},
    {0x05, "32 bit"},
    {0x06, "64 bit"},
    {0x07, "128 bit"},
    {0x08, "1x or x1"},
    {0x09, "2x or x2"},
    {0x0A, "4x or x4"},
    {0x0B, "8x or x8"},
    {0x0C, "12x or x12"},
    {0x0D, "16x or x16"},
    {0x0E, "32x or x32"},
};
static_assert(IsSortedTable(kSlotDataBusWidth));

// Slot current usage, type 9 offset 07h.
constexpr TDecoderEntry kSlotUsage[] = {
    {0x01, "Other"},
    {0x03, "Available"},
    {0x04, "In use"},
};
static_assert(IsSortedTable(kSlotUsage));

// Slot length, type 9 offset 08h.
constexpr TDecoderEntry kSlotLength[] = {
    {0x01, "Other"},
    {0x03, "Short Length"},
    {0x04, "Long Length"},
};
static_assert(IsSortedTable(kSlotLength));

// On-board device type, type 10 offset 04h bits 6..0.
constexpr TDecoderEntry kOnBoardDeviceType[] = {
    {0x01, "Other"},
    {0x03, "Video"},
    {0x04, "SCSI Controller"},
    {0x05, "Ethernet"},
    {0x06, "Token Ring"},
    {0x07, "Sound"},
    {0x08, "PATA Controller"},
    {0x09, "SATA Controller"},
    {0x0A, "SAS Controller"},
};
static_assert(IsSortedTable(kOnBoardDeviceType));

// Pointing device type, type 21 offset 04h.
constexpr TDecoderEntry kPointingType[] = {
    {0x01, "Other"},
    {0x03, "Mouse"},
    {0x04, "Track Ball"},
    {0x05, "Track Point"},
    {0x06, "Glide Point"},
    {0x07, "Touch Pad"},
    {0x08, "Touch Screen"},
    {0x09, "Optical Sensor"},
};
static_assert(IsSortedTable(kPointingType));

// Pointing device interface, type 21 offset 05h.
constexpr TDecoderEntry kPointingInterface[] = {
    {0x01, "Other"},
    {0x03, "Serial"},
    {0x04, "PS/2"},
    {0x05, "Infrared"},
    {0x06, "HP-HIL"},
    {0x07, "Bus mouse"},
    {0x08, "ADB (Apple Desktop Bus)"},
    {0xA0, "Bus mouse DB-9"},
    {0xA1, "Bus mouse micro-DIN"},
    {0xA2, "USB"},
};
static_assert(IsSortedTable(kPointingInterface));

// Battery device chemistry, type 22 offset 09h.
constexpr TDecoderEntry kBatteryChemistry[] = {
    {0x01, "Other"},
    {0x03, "Lead Acid"},
    {0x04, "Nickel Cadmium"},
    {0x05, "Nickel metal hydride"},
    {0x06, "Lithium-ion"},
    {0x07, "Zinc air"},
    {0x08, "Lithium Polymer"},
};
static_assert(IsSortedTable(kBatteryChemistry));

}  // namespace

std::string_view DecodeConnectorType(std::uint32_t aCode) { return Decode(kConnectorType, aCode, "Unknown"); }

std::string_view DecodePortType(std::uint32_t aCode) { return Decode(kPortType, aCode, "Unknown"); }

std::string_view DecodeSlotType(std::uint32_t aCode) { return Decode(kSlotType, aCode, "Unknown"); }

std::string_view DecodeSlotDataBusWidth(std::uint32_t aCode) { return Decode(kSlotDataBusWidth, aCode, "Unknown"); }

std::string_view DecodeSlotUsage(std::uint32_t aCode) { return Decode(kSlotUsage, aCode, "Unknown"); }

std::string_view DecodeSlotLength(std::uint32_t aCode) { return Decode(kSlotLength, aCode, "Unknown"); }

std::string_view DecodeOnBoardDeviceType(std::uint32_t aCode) { return Decode(kOnBoardDeviceType, aCode, "Unknown"); }

std::string_view DecodePointingType(std::uint32_t aCode) { return Decode(kPointingType, aCode, "Unknown"); }

std::string_view DecodePointingInterface(std::uint32_t aCode) { return Decode(kPointingInterface, aCode, "Unknown"); }

std::string_view DecodeBatteryChemistry(std::uint32_t aCode) { return Decode(kBatteryChemistry, aCode, "Unknown"); }

}  // namespace kr::smbios
