#include "platform/FirmwareTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/System.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {

constexpr const char* kTableFile = "/sys/firmware/dmi/tables/DMI";
constexpr const char* kEntryPointFile = "/sys/firmware/dmi/tables/smbios_entry_point";

[[noreturn]] void CannotRead(const char* aWhat, const char* aPath, int aError) {
  throw EOSError(std::string("Cannot read the SMBIOS ") + aWhat + " " + aPath + ": " +
                     Utf16ToUtf8(ErrorText(aError)),
                 aError);
}

// Reads the whole file. Returns false, with errno kept, when the file does not exist; throws on any other
// failure. sysfs reports no useful size for these files, so read until the end.
bool ReadWholeFile(const char* aWhat, const char* aPath, std::vector<std::uint8_t>& aOut) {
  const int fd = ::open(aPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return false;
    CannotRead(aWhat, aPath, error);
  }
  aOut.clear();
  std::uint8_t chunk[16384];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n == 0) break;
    if (n < 0) {
      const int error = errno;
      if (error == EINTR) continue;
      ::close(fd);
      CannotRead(aWhat, aPath, error);
    }
    aOut.insert(aOut.end(), chunk, chunk + n);
  }
  ::close(fd);
  return true;
}

}  // namespace

TFirmwareTable ReadSMBiosTable(const TFirmwareTableRequest& aRequest) {
  if (!aRequest.RemoteMachine.empty())
    throw EOSError("Reading the SMBIOS table of a remote computer is not supported on this platform", ENOTSUP);

  TFirmwareTable table;
  if (!ReadWholeFile("table", kTableFile, table.Data)) return {};  // no table: the "no instance" case

  // The kernel publishes both files together; without an entry point the versions are simply unknown.
  std::vector<std::uint8_t> entryPoint;
  if (ReadWholeFile("entry point", kEntryPointFile, entryPoint)) {
    const TEntryPointVersions v = DecodeSMBiosEntryPoint(entryPoint.data(), entryPoint.size());
    if (!v.Valid)
      throw Exception(std::string("Cannot read the SMBIOS entry point ") + kEntryPointFile +
                      ": it is neither an SMBIOS 2.x nor a 3.x entry point");
    table.SMBIOSMajorVersion = v.SMBIOSMajorVersion;
    table.SMBIOSMinorVersion = v.SMBIOSMinorVersion;
    table.DmiRevision = v.DmiRevision;
  }
  table.Found = true;
  return table;
}

}  // namespace kr::platform
