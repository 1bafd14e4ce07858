#include "Tool.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "Errors.h"
#include "JsonFormatter.h"
#include "Report.h"
#include "TextFormatter.h"
#include "Text.h"

namespace kr::krsmbios {
namespace {

constexpr const char* kRootHint = "reading the firmware table needs root on most systems";

std::unique_ptr<smbios::TSMBios> LoadFirmwareTable() {
  std::unique_ptr<smbios::TSMBios> bios;
  try {
    bios = std::make_unique<smbios::TSMBios>(true);
  } catch (const std::exception& e) {
    throw EToolError(std::string("cannot read the firmware SMBIOS table: ") + e.what() + " (" + kRootHint + ")");
  }
  if (bios->RawSMBIOSData().Length == 0)
    throw EToolError(std::string("no SMBIOS table found on this machine (") + kRootHint +
                     "; --from-file and --find-in read a saved one)");
  return bios;
}

}  // namespace

std::unique_ptr<smbios::TSMBios> LoadTable(const TOptions& aOptions) {
  const std::string file = ToUtf8(aOptions.SourceFile);
  try {
    switch (aOptions.Source) {
      case TTableSource::Firmware:
        return LoadFirmwareTable();
      case TTableSource::TableFile:
        return std::make_unique<smbios::TSMBios>(aOptions.SourceFile);
      case TTableSource::SearchFile: {
        auto bios = std::make_unique<smbios::TSMBios>(false);
        bios->FindAndLoadFromFile(aOptions.SourceFile);
        return bios;
      }
    }
  } catch (const EToolError&) {
    throw;
  } catch (const std::exception& e) {
    throw EToolError("cannot read table file " + file + ": " + e.what());
  }
  throw EToolError("no table source");
}

void SaveTable(const smbios::TSMBios& aBios, const std::u16string& aFile, bool aForce) {
  const std::filesystem::path path(aFile);
  std::error_code ec;
  // symlink_status: a link is an existing name even when it dangles, and is not followed onto its target.
  if (!aForce && std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
    throw EToolError("not saving: " + ToUtf8(aFile) + " exists (--force replaces it)");
  try {
    aBios.SaveToFile(aFile);
  } catch (const std::exception& e) {
    throw EToolError("cannot save table file " + ToUtf8(aFile) + ": " + e.what());
  }
}

int RunTool(const std::vector<std::u16string>& aArgs, std::ostream& aOut, std::ostream& aErr) {
  TOptions options;
  try {
    options = ParseCommandLine(aArgs);
  } catch (const EUsageError& e) {
    aErr << "krsmbios: " << e.what() << "\nTry 'krsmbios --help' for more information.\n";
    return kExitUsage;
  }
  if (options.Help) {
    aOut << UsageText();
    return kExitOk;
  }
  try {
    const std::unique_ptr<smbios::TSMBios> bios = LoadTable(options);
    if (!options.SaveFile.empty()) {
      SaveTable(*bios, options.SaveFile, options.Force);
      aOut << "Saved " << bios->RawSMBIOSData().Length << " table bytes (SMBIOS "
           << ToUtf8(bios->SmbiosVersion()) << ") to " << ToUtf8(options.SaveFile) << "\n";
    } else if (options.StringKeyword != nullptr) {
      for (const std::string& v : KeywordValues(*bios, *options.StringKeyword)) aOut << v << "\n";
    } else {
      const TTableReport report = BuildReport(*bios);
      aOut << (options.Json ? FormatJson(report, options.Types) : FormatText(report, options.Types));
    }
    aOut.flush();
    return kExitOk;
  } catch (const std::exception& e) {
    aErr << "krsmbios: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace kr::krsmbios
