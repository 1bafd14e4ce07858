// The command line: what the user asked for, and the usage text.
#pragma once

#include <string>
#include <vector>

#include "StringKeywords.h"
#include "TypeSelection.h"

namespace kr::krsmbios {

enum class TTableSource { Firmware, TableFile, SearchFile };

struct TOptions {
  bool Help = false;
  TTableSource Source = TTableSource::Firmware;
  std::u16string SourceFile;  // for TableFile and SearchFile
  std::u16string SaveFile;    // empty: print, do not save
  bool Force = false;         // --save may replace an existing file
  bool Json = false;
  const TStringKeyword* StringKeyword = nullptr;  // -s: print just this value
  TTypeSet Types;
};

// aArgs without the program name. Throws EUsageError for an unknown option, a missing or bad value, or options
// that do not go together.
TOptions ParseCommandLine(const std::vector<std::u16string>& aArgs);

std::string UsageText();

}  // namespace kr::krsmbios
