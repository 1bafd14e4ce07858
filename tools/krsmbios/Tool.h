// The tool's logic, apart from the process around it.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "smbios/uSMBIOS.h"

namespace kr::krsmbios {

// The table aOptions names, built into list and readers. Throws EToolError with a message for the user when
// the file cannot be read, holds no entry point, or the machine gives no table.
std::unique_ptr<smbios::TSMBios> LoadTable(const TOptions& aOptions);

// Writes aBios's table to aFile. Keeps an existing file unless aForce. Throws EToolError.
void SaveTable(const smbios::TSMBios& aBios, const std::u16string& aFile, bool aForce);

// The whole run: aArgs without the program name; output to aOut, messages to aErr. Returns the exit code.
int RunTool(const std::vector<std::u16string>& aArgs, std::ostream& aOut, std::ostream& aErr);

}  // namespace kr::krsmbios
