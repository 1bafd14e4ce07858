#include <algorithm>
#include <limits>

#include "platform/FirmwareTable.h"
#include "rtl/Exceptions.h"
#include "smbios/SMBiosWalk.h"
#include "smbios/uSMBIOS.h"

namespace kr::smbios {

namespace {
constexpr std::uint8_t Ordinal(TSMBiosTablesTypes aType) { return static_cast<std::uint8_t>(aType); }
}  // namespace

TSMBios::TSMBios(bool LoadBiosData) {
  if (!LoadBiosData) return;
  AcquireFromWMI({}, {}, {});
  BuildListAndReaders();
}

TSMBios::TSMBios(const std::u16string& FileName) {
  LoadFromFile(FileName, false);
  BuildListAndReaders();
}

TSMBios::TSMBios(const std::u16string& RemoteMachine, const std::u16string& UserName,
                 const std::u16string& Password) {
  AcquireFromWMI(RemoteMachine, UserName, Password);
  BuildListAndReaders();
}

TSMBios::~TSMBios() = default;

void TSMBios::AcquireFromWMI(const std::u16string& RemoteMachine, const std::u16string& UserName,
                             const std::u16string& Password) {
  FRawSMBIOSData = {};
  platform::TFirmwareTableRequest request;
  if (!RemoteMachine.empty()) request = {RemoteMachine, UserName, Password};
  platform::TFirmwareTable table = platform::AcquireSMBiosTable(request);
  if (!table.Found) return;  // no instance: an empty table, not an error
  // Offsets are 32-bit signed in the structure list.
  if (table.Data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw ERangeError("The SMBIOS table of " + std::to_string(table.Data.size()) +
                      " bytes is larger than the 2147483647 bytes supported");
  const std::size_t base = FDataString.size();
  FDataString.resize(base + table.Data.size());
  std::transform(table.Data.begin(), table.Data.end(), FDataString.begin() + static_cast<std::ptrdiff_t>(base),
                 [](std::uint8_t b) { return b >= 32 && b <= 126 ? static_cast<char>(b) : '.'; });
  TRawSMBIOSData versions;
  versions.SMBIOSMajorVersion = table.SMBIOSMajorVersion;
  versions.SMBIOSMinorVersion = table.SMBIOSMinorVersion;
  versions.DmiRevision = table.DmiRevision;
  InstallTable(versions, std::move(table.Data));
}

void TSMBios::InstallTable(const TRawSMBIOSData& aVersions, std::vector<std::uint8_t> aTable) {
  if (!FReadersOnPreviousTable) {
    FReaderTable = std::move(FTable);
    FReadersOnPreviousTable = true;
  }
  FTable = std::move(aTable);
  FRawSMBIOSData = aVersions;
  FRawSMBIOSData.Length = static_cast<std::uint32_t>(FTable.size());
  FRawSMBIOSData.SMBIOSTableData = FTable.empty() ? nullptr : FTable.data();
}

void TSMBios::BuildListAndReaders() {
  FSMBiosTablesList = BuildStructureList();
  BuildReaders();
  FReaderTable = {};
  FReadersOnPreviousTable = false;
}

std::vector<TSMBiosTableEntry> TSMBios::BuildStructureList() const { return WalkStructures(FTable, true); }

TSMBiosStructure TSMBios::StructureAt(std::int32_t aOffset) const {
  if (aOffset < 0 || static_cast<std::size_t>(aOffset) >= FTable.size()) return {};
  return {FTable.data() + aOffset, FTable.size() - static_cast<std::size_t>(aOffset)};
}

std::u16string TSMBios::SmbiosVersion() const {
  const std::string text =
      std::to_string(FRawSMBIOSData.SMBIOSMajorVersion) + "." + std::to_string(FRawSMBIOSData.SMBIOSMinorVersion);
  return std::u16string(text.begin(), text.end());
}

std::int32_t TSMBios::SearchSMBiosTable(TSMBiosTablesTypes TableType) const {
  std::size_t offset = 0;
  while (FTable.size() - offset >= 4) {
    if (FTable[offset] == Ordinal(TableType)) return static_cast<std::int32_t>(offset);
    const std::int64_t next = NextStructureOffset(FTable, offset);
    if (next < 0) break;
    offset = static_cast<std::size_t>(next);
  }
  return -1;
}

std::int32_t TSMBios::GetSMBiosTableEntries(TSMBiosTablesTypes TableType) const {
  if (TableType == TSMBiosTablesTypes::EndofTable) return 0;
  return static_cast<std::int32_t>(
      std::count_if(FSMBiosTablesList.begin(), FSMBiosTablesList.end(),
                    [&](const TSMBiosTableEntry& e) { return e.Header.TableType == Ordinal(TableType); }));
}

std::int32_t TSMBios::GetSMBiosTableNextIndex(TSMBiosTablesTypes TableType, std::int32_t Offset) const {
  // The list is in table order, so the entries past Offset start where a bisection finds them.
  auto it = std::upper_bound(FSMBiosTablesList.begin(), FSMBiosTablesList.end(), Offset,
                             [](std::int32_t o, const TSMBiosTableEntry& e) { return o < e.index; });
  for (; it != FSMBiosTablesList.end(); ++it)
    if (it->Header.TableType == Ordinal(TableType)) return it->index;
  return -1;
}

std::string TSMBios::GetSMBiosString(std::int32_t Entry, std::int32_t index) const {
  return StringFromSet(FTable, Entry, index);
}

}  // namespace kr::smbios
