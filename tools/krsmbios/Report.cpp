#include "Report.h"

#include "Fields.h"
#include "TypeNames.h"
#include "rtl/Utf.h"

namespace kr::krsmbios {
namespace {

// The fields of one structure; false for a type without a reader.
bool Describe(const smbios::TSMBios& aBios, const detail::TLinkedReaders& aLinks,
              const smbios::TSMBiosTableEntry& aEntry, std::vector<TField>& aFields) {
  const smbios::TRawSMBIOSData raw = aBios.RawSMBIOSData();
  if (raw.SMBIOSTableData == nullptr || aEntry.index < 0 || static_cast<std::uint32_t>(aEntry.index) >= raw.Length)
    return false;
  const detail::TStructureAt at{aBios, aLinks,
                                smbios::TSMBiosStructure(raw.SMBIOSTableData + aEntry.index, raw.Length - aEntry.index)};
  detail::TFieldList out(aFields);
  return detail::DescribeSystemGroup(at, out) || detail::DescribeProcessorMemoryGroup(at, out) ||
         detail::DescribeDeviceSensorGroup(at, out);
}

}  // namespace

TTableReport BuildReport(const smbios::TSMBios& aBios) {
  TTableReport report;
  report.Version = Utf16ToUtf8(aBios.SmbiosVersion());
  report.Raw = aBios.RawSMBIOSData();
  report.Raw.SMBIOSTableData = nullptr;
  const detail::TLinkedReaders links(aBios);
  for (const smbios::TSMBiosTableEntry& e : aBios.SMBiosTablesList()) {
    TStructureReport s;
    s.Type = e.Header.TableType;
    s.Handle = e.Header.Handle;
    s.Offset = e.index;
    s.Length = e.Header.Length;
    s.TypeName = StructureTypeName(s.Type);
    s.HasReader = Describe(aBios, links, e, s.Fields);
    report.Structures.push_back(std::move(s));
  }
  return report;
}

}  // namespace kr::krsmbios
