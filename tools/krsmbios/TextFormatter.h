// The readable output: a header with version and size, then one block per selected structure.
#pragma once

#include <string>

#include "Report.h"
#include "TypeSelection.h"

namespace kr::krsmbios {

std::string FormatText(const TTableReport& aReport, const TTypeSet& aTypes);

// One value as the readable output shows it, without its unit.
std::string ValueText(const TValue& aValue);

}  // namespace kr::krsmbios
