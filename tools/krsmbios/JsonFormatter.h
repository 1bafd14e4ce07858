// The machine-readable output: the version, the structure list and every reader's accessors by name.
#pragma once

#include <string>

#include "Report.h"
#include "TypeSelection.h"

namespace kr::krsmbios {

// {"version", "smbios": {...}, "tableLength", "structures": [{"type", "handle", "offset", "length",
// "name", "fields": {accessor: value}}]}. "fields" is left out for a structure without a reader; a value the
// reader cannot give is null. Only the selected types are listed.
std::string FormatJson(const TTableReport& aReport, const TTypeSet& aTypes);

}  // namespace kr::krsmbios
