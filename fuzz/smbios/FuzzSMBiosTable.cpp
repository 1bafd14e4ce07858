// The walk and every reader over arbitrary table bytes, delivered as the firmware's table.
#include <cstddef>
#include <cstdint>

#include "ReadEverything.h"
#include "platform/FirmwareTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  using namespace kr::smbios;
  // An exact-size copy, so that a read one byte past the table is caught.
  kr::platform::TFirmwareTable table;
  table.Found = true;
  table.SMBIOSMajorVersion = 3;
  table.Data.assign(aData, aData + aSize);
  kr::platform::SetFirmwareTableSource([&](const kr::platform::TFirmwareTableRequest&) { return table; });
  {
    const TSMBios s(true);
    volatile std::size_t sink = fuzz::ReadEverything(s);
    for (int t = 0; t < 128; ++t) sink = sink + static_cast<std::size_t>(s.SearchSMBiosTable(static_cast<TSMBiosTablesTypes>(t)));
    for (const TSMBiosTableEntry& e : s.SMBiosTablesList()) {
      sink = sink + s.GetSMBiosString(e.index + e.Header.Length, 1).size();
      sink = sink + static_cast<std::size_t>(s.GetSMBiosTableNextIndex(static_cast<TSMBiosTablesTypes>(e.Header.TableType & 0x7F), e.index));
    }
    (void)sink;
  }
  kr::platform::SetFirmwareTableSource({});
  return 0;
}
