// The machine's raw SMBIOS structure table, as the firmware hands it to the operating system.
//
// POSIX back end: /sys/firmware/dmi/tables/DMI, versions from /sys/firmware/dmi/tables/smbios_entry_point.
// Win32 back end: WMI, the first instance of root\WMI:MSSmBios_RawSMBiosTables (Size, DmiRevision,
// SMBIOSMajorVersion, SMBIOSMinorVersion, SMBiosData), local or on a remote computer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kr::platform {

// Which computer to ask. An empty RemoteMachine is the local computer; the credentials are then not used.
// The password is handed to the system's call and nowhere else: not kept, not logged, not put into errors.
struct TFirmwareTableRequest {
  std::u16string RemoteMachine;
  std::u16string UserName;
  std::u16string Password;
};

// One raw table. Found is false when the system has no table to give (no WMI instance, no DMI file);
// everything else is then zero or empty. Data holds exactly the table's declared size: a back end whose
// source delivers fewer bytes pads with zeros, and drops what lies beyond the declared size.
struct TFirmwareTable {
  bool Found = false;
  std::uint8_t SMBIOSMajorVersion = 0;
  std::uint8_t SMBIOSMinorVersion = 0;
  std::uint8_t DmiRevision = 0;
  std::vector<std::uint8_t> Data;
};

// The back end. Returns a table with Found false when there is none. Throws EOSError (or another
// kr::Exception) when a table exists but cannot be read, saying what and why, and EOSError when the
// platform cannot reach a remote computer at all. Runs on the calling thread.
TFirmwareTable ReadSMBiosTable(const TFirmwareTableRequest& aRequest);

// The seam for tests and tools: while a source is set, AcquireSMBiosTable asks it instead of the back end.
// Not synchronised; set it before use, from one thread.
using TFirmwareTableSource = std::function<TFirmwareTable(const TFirmwareTableRequest&)>;

inline TFirmwareTableSource& FirmwareTableSourceSlot() {
  static TFirmwareTableSource source;
  return source;
}

// Installs aSource (an empty function restores the back end); returns the source that was set before.
inline TFirmwareTableSource SetFirmwareTableSource(TFirmwareTableSource aSource) {
  return std::exchange(FirmwareTableSourceSlot(), std::move(aSource));
}

// What the SMBIOS reader calls: the injected source when one is set, the back end otherwise.
inline TFirmwareTable AcquireSMBiosTable(const TFirmwareTableRequest& aRequest) {
  const TFirmwareTableSource& source = FirmwareTableSourceSlot();
  return source ? source(aRequest) : ReadSMBiosTable(aRequest);
}

// The versions an SMBIOS entry point structure declares: the 2.x "_SM_" anchor (major 06h, minor 07h,
// entry point revision 0Ah) or the 3.x "_SM3_" anchor (major 07h, minor 08h, entry point revision 0Ah).
// Valid is false for anything else, or when the structure is too short for its anchor's fields.
struct TEntryPointVersions {
  bool Valid = false;
  std::uint8_t SMBIOSMajorVersion = 0;
  std::uint8_t SMBIOSMinorVersion = 0;
  std::uint8_t DmiRevision = 0;
};

inline TEntryPointVersions DecodeSMBiosEntryPoint(const std::uint8_t* aData, std::size_t aSize) {
  auto starts = [&](const char* anchor, std::size_t n) {
    if (aSize < n) return false;
    for (std::size_t i = 0; i < n; ++i)
      if (aData[i] != static_cast<std::uint8_t>(anchor[i])) return false;
    return true;
  };
  TEntryPointVersions v;
  if (starts("_SM3_", 5) && aSize >= 0x0B) {
    v = {true, aData[0x07], aData[0x08], aData[0x0A]};
  } else if (starts("_SM_", 4) && aSize >= 0x0B) {
    v = {true, aData[0x06], aData[0x07], aData[0x0A]};
  }
  return v;
}

}  // namespace kr::platform
