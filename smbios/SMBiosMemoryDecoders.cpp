#include "smbios/SMBiosDecoders.h"

namespace kr::smbios {

namespace {

// Memory array location, type 16 offset 04h.
constexpr TDecoderEntry kArrayLocation[] = {
    {0x01, "Other"},
    {0x03, "System board or motherboard"},
    {0x04, "ISA add-on card"},
    {0x05, "EISA add-on card"},
};
static_assert(IsSortedTable(kArrayLocation));

// Memory array use, type 16 offset 05h.
constexpr TDecoderEntry kArrayUse[] = {
    {0x01, "Other"},
    {0x03, "System memory"},
    {0x04, "Video memory"},
    {0x05, "Flash memory"},
    {0x06, "Non-volatile RAM"},
    {0x07, "Cache memory"},
};
static_assert(IsSortedTable(kArrayUse));

// Memory array error correction, type 16 offset 06h.
constexpr TDecoderEntry kArrayErrorCorrection[] = {
    {0x01, "Other"},
    {0x03, "None"},
    {0x04, "Parity"},
    {0x05, "Single-bit ECC"},
    {0x06, "Multi-bit ECC"},
    {0x07, "CRC"},
};
static_assert(IsSortedTable(kArrayErrorCorrection));

// Memory device form factor, type 17 offset 0Eh.
constexpr TDecoderEntry kFormFactor[] = {
    {0x01, "Other"},
    {0x03, "SIMM"},
    {0x04, "SIP"},
    {0x05, "Chip"},
    {0x06, "DIP"},
    {0x07, "ZIP"},
    {0x08, "Proprietary Card"},
    {0x09, "DIMM"},
    {0x0A, "TSOP"},
    {0x0B, "Row of chips"},
    {0x0C, "RIMM"},
    {0x0D, "SODIMM"},
    {0x0E, "SRIMM"},
    {0x0F, "FB-DIMM"},
};
static_assert(IsSortedTable(kFormFactor));

// Memory device type, type 17 offset 12h.
constexpr TDecoderEntry kMemoryType[] = {
    {0x01, "Other"},
    {0x03, "DRAM"},
    {0x04, "EDRAM"},
    {0x05, "VRAM"},
    {0x06, "SRAM"},
    {0x07, "RAM"},
    {0x08, "ROM"},
    {0x09, "FLASH"},
    {0x0A, "EEPROM"},
    {0x0B, "FEPROM"},
    {0x0C, "EPROM"},
    {0x0D, "CDRAM"},
    {0x0E, "3DRAM"},
    {0x0F, "SDRAM"},
    {0x10, "SGRAM"},
    {0x11, "RDRAM"},
    {0x12, "DDR"},
    {0x13, "DDR2"},
    {0x14, "DDR2 FB-DIMM"},
    {0x15, "Reserved"},
    {0x16, "Reserved"},
    {0x17, "Reserved"},
    {0x18, "DDR3"},
    {0x19, "FBD2"},
};
static_assert(IsSortedTable(kMemoryType));

// Memory controller error detecting method, type 5 offset 04h.
constexpr TDecoderEntry kErrorDetecting[] = {
    {0x01, "Other"},
    {0x03, "None"},
    {0x04, "8-bit Parity"},
    {0x05, "32-bit ECC"},
    {0x06, "64-bit ECC"},
    {0x07, "128-bit ECC"},
    {0x08, "CRC"},
};
static_assert(IsSortedTable(kErrorDetecting));

// Memory controller interleave, type 5 offsets 06h and 07h.
constexpr TDecoderEntry kInterleave[] = {
    {0x01, "Other"},
    {0x03, "One-Way Interleave"},
    {0x04, "Two-Way Interleave"},
    {0x05, "Four-Way Interleave"},
    {0x06, "Eight-Way Interleave"},
    {0x07, "Sixteen-Way Interleave"},
};
static_assert(IsSortedTable(kInterleave));

}  // namespace

std::string_view DecodeArrayLocation(std::uint32_t aCode) { return Decode(kArrayLocation, aCode, "Unknown"); }

std::string_view DecodeArrayUse(std::uint32_t aCode) { return Decode(kArrayUse, aCode, "Unknown"); }

std::string_view DecodeArrayErrorCorrection(std::uint32_t aCode) { return Decode(kArrayErrorCorrection, aCode, "Unknown"); }

std::string_view DecodeFormFactor(std::uint32_t aCode) { return Decode(kFormFactor, aCode, "Unknown"); }

std::string_view DecodeMemoryType(std::uint32_t aCode) { return Decode(kMemoryType, aCode, "Unknown"); }

std::string_view DecodeErrorDetecting(std::uint32_t aCode) { return Decode(kErrorDetecting, aCode, "Unknown"); }

std::string_view DecodeInterleave(std::uint32_t aCode) { return Decode(kInterleave, aCode, "Unknown"); }

}  // namespace kr::smbios
