// Table files: the raw table with its 8-byte header, and the search of a memory image for an SMBIOS 2.x
// entry point with its table right behind it.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {

namespace {

constexpr std::size_t kFileHeaderSize = 8;
constexpr std::size_t kEntryPointSize = 31;
constexpr std::size_t kAnchorStep = 16;

std::string Quoted(const std::u16string& aFileName) { return "\"" + Utf16ToUtf8(aFileName) + "\""; }

std::string LastErrorText() { return std::error_code(errno, std::generic_category()).message(); }

// A file opened for reading, read at absolute positions.
class TTableFileReader {
 public:
  explicit TTableFileReader(const std::u16string& aFileName) : FName(aFileName) {
    errno = 0;
    FStream.open(std::filesystem::path(aFileName), std::ios::binary);
    if (!FStream) throw EFileError("Cannot open SMBIOS table file " + Quoted(FName) + ": " + LastErrorText());
    FStream.seekg(0, std::ios::end);
    const std::streamoff end = FStream.tellg();
    if (!FStream || end < 0) throw EFileError("Cannot read SMBIOS table file " + Quoted(FName) + ": " + LastErrorText());
    FSize = static_cast<std::uint64_t>(end);
  }

  std::uint64_t Size() const { return FSize; }

  // Reads up to aCount bytes at aPosition; returns how many there were. Served from a window of the file,
  // so a scan in small steps reads each byte of the file from the system once.
  std::size_t ReadAt(std::uint64_t aPosition, std::uint8_t* aOut, std::size_t aCount) {
    if (aPosition >= FSize) return 0;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(aCount, FSize - aPosition));
    if (aPosition < FWindowStart || aPosition + count > FWindowStart + FWindow.size()) {
      const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(kWindow, count), FSize - aPosition));
      FWindow.resize(size);
      FStream.clear();
      FStream.seekg(static_cast<std::streamoff>(aPosition));
      FStream.read(reinterpret_cast<char*>(FWindow.data()), static_cast<std::streamsize>(size));
      if (static_cast<std::size_t>(FStream.gcount()) != size) {
        FWindow.clear();
        throw EFileError("Cannot read SMBIOS table file " + Quoted(FName) + ": " + LastErrorText());
      }
      FWindowStart = aPosition;
    }
    std::memcpy(aOut, FWindow.data() + (aPosition - FWindowStart), count);
    return count;
  }

  // Exactly aLength table bytes at aPosition, or EFileError naming what the file lacks.
  std::vector<std::uint8_t> ReadTable(std::uint64_t aPosition, std::uint64_t aLength) {
    const std::uint64_t held = aPosition < FSize ? FSize - aPosition : 0;
    if (held < aLength)
      throw EFileError("SMBIOS table file " + Quoted(FName) + " is truncated: " + std::to_string(aLength) +
                       " table bytes expected at offset " + std::to_string(aPosition) + ", " + std::to_string(held) +
                       " present");
    if (aLength > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw EFileError("SMBIOS table file " + Quoted(FName) + " holds a table of " + std::to_string(aLength) +
                       " bytes, more than the 2147483647 bytes supported");
    std::vector<std::uint8_t> table(static_cast<std::size_t>(aLength));
    if (!table.empty()) ReadAt(aPosition, table.data(), table.size());
    return table;
  }

 private:
  static constexpr std::size_t kWindow = 64 * 1024;
  std::vector<std::uint8_t> FWindow;
  std::uint64_t FWindowStart = 0;
  std::u16string FName;
  std::ifstream FStream;
  std::uint64_t FSize = 0;
};

std::uint32_t LittleEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

}  // namespace

void TSMBios::SaveToFile(const std::u16string& FileName) const {
  errno = 0;
  std::ofstream out(std::filesystem::path(FileName), std::ios::binary | std::ios::trunc);
  if (!out) throw EFileError("Cannot create SMBIOS table file " + Quoted(FileName) + ": " + LastErrorText());
  const std::uint32_t length = FRawSMBIOSData.Length;
  const std::uint8_t header[kFileHeaderSize] = {
      FRawSMBIOSData.Used20CallingMethod, FRawSMBIOSData.SMBIOSMajorVersion, FRawSMBIOSData.SMBIOSMinorVersion,
      FRawSMBIOSData.DmiRevision,         static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
      static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  if (!FTable.empty()) out.write(reinterpret_cast<const char*>(FTable.data()), static_cast<std::streamsize>(FTable.size()));
  out.close();
  if (!out) throw EFileError("Cannot write SMBIOS table file " + Quoted(FileName) + ": " + LastErrorText());
}

void TSMBios::LoadFromFile(const std::u16string& FileName, bool LoadSMBIOSTables) {
  TTableFileReader file(FileName);
  std::uint8_t header[kFileHeaderSize];
  if (file.ReadAt(0, header, sizeof header) != sizeof header)
    throw EFileError("SMBIOS table file " + Quoted(FileName) + " is truncated: " + std::to_string(file.Size()) +
                     " bytes, fewer than its 8-byte header");
  // Everything is read before anything is replaced, so a broken file leaves the object as it was.
  std::vector<std::uint8_t> table = file.ReadTable(kFileHeaderSize, LittleEndian32(header + 4));
  TRawSMBIOSData versions;
  versions.Used20CallingMethod = header[0];
  versions.SMBIOSMajorVersion = header[1];
  versions.SMBIOSMinorVersion = header[2];
  versions.DmiRevision = header[3];
  InstallTable(versions, std::move(table));
  if (LoadSMBIOSTables) BuildListAndReaders();
}

void TSMBios::FindAndLoadFromFile(const std::u16string& FileName) {
  TTableFileReader file(FileName);
  bool found = false;
  // Entry points are paragraph-aligned: every candidate, rejected or not, is followed by the next boundary.
  for (std::uint64_t position = 0;; position += kAnchorStep) {
    std::uint8_t ep[kEntryPointSize] = {};
    const std::size_t anchor = file.ReadAt(position, ep, 4);
    if (anchor == 0) break;
    if (anchor < 4 || std::memcmp(ep, "_SM_", 4) != 0) continue;
    const std::size_t got = file.ReadAt(position, ep, kEntryPointSize);
    if (std::memcmp(ep + 0x10, "_DMI_", 5) != 0) continue;
    const std::size_t checked = std::min<std::size_t>(ep[0x05], got);
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < checked; ++i) sum = static_cast<std::uint8_t>(sum + ep[i]);
    if (sum != 0) continue;
    found = true;
    const std::uint64_t tablePosition = position + got;
    if (tablePosition >= file.Size()) continue;  // nothing behind this one
    std::vector<std::uint8_t> table =
        file.ReadTable(tablePosition, static_cast<std::uint16_t>(ep[0x16] | (ep[0x17] << 8)));
    TRawSMBIOSData versions;
    versions.Used20CallingMethod = FRawSMBIOSData.Used20CallingMethod;
    versions.SMBIOSMajorVersion = ep[0x06];
    versions.SMBIOSMinorVersion = ep[0x07];
    versions.DmiRevision = ep[0x0A];
    InstallTable(versions, std::move(table));
    break;
  }
  if (!found) throw Exception("SMBIOS information not found in file " + Utf16ToUtf8(FileName));
  BuildListAndReaders();
}

}  // namespace kr::smbios
