#include "Report.h"

#include "Fields.h"
#include "TypeNames.h"
#include "rtl/Utf.h"

namespace kr::krsmbios {

bool DescribeStructure(const smbios::TSMBios& aBios, const smbios::TSMBiosTableEntry& aEntry,
                       std::vector<TField>& aFields) {
  const smbios::TRawSMBIOSData raw = aBios.RawSMBIOSData();
  if (raw.SMBIOSTableData == nullptr || aEntry.index < 0 || static_cast<std::uint32_t>(aEntry.index) >= raw.Length)
    return false;
  const detail::TStructureAt at{
      aBios, smbios::TSMBiosStructure(raw.SMBIOSTableData + aEntry.index, raw.Length - aEntry.index)};
  detail::TFieldList out(aFields);
  return detail::DescribeSystemGroup(at, out) || detail::DescribeProcessorMemoryGroup(at, out) ||
         detail::DescribeDeviceSensorGroup(at, out);
}

TTableReport BuildReport(const smbios::TSMBios& aBios) {
  TTableReport report;
  report.Version = Utf16ToUtf8(aBios.SmbiosVersion());
  report.Raw = aBios.RawSMBIOSData();
  report.Raw.SMBIOSTableData = nullptr;
  for (const smbios::TSMBiosTableEntry& e : aBios.SMBiosTablesList()) {
    TStructureReport s;
    s.Type = e.Header.TableType;
    s.Handle = e.Header.Handle;
    s.Offset = e.index;
    s.Length = e.Header.Length;
    s.TypeName = StructureTypeName(s.Type);
    s.HasReader = DescribeStructure(aBios, e, s.Fields);
    report.Structures.push_back(std::move(s));
  }
  return report;
}

}  // namespace kr::krsmbios
