#include "StringKeywords.h"

#include <array>

#include "Errors.h"
#include "SystemUuid.h"
#include "Text.h"

namespace kr::krsmbios {
namespace {

using namespace kr::smbios;

// The first BIOS and System Information structures are what the reader keeps; a table without them has
// readers with nothing to read, which give empty text.
template <std::string (TBiosInformation::*Get)() const>
std::vector<std::string> Bios(const TSMBios& aBios) {
  if (aBios.BiosInfo() == nullptr || !aBios.BiosInfo()->RAWBiosInformation.Assigned()) return {};
  return {AnsiToUtf8((aBios.BiosInfo()->*Get)())};
}

template <std::string (TSystemInformation::*Get)() const>
std::vector<std::string> System(const TSMBios& aBios) {
  if (aBios.SysInfo() == nullptr || !aBios.SysInfo()->RAWSystemInformation.Assigned()) return {};
  return {AnsiToUtf8((aBios.SysInfo()->*Get)())};
}

std::vector<std::string> SystemUuid(const TSMBios& aBios) {
  if (aBios.SysInfo() == nullptr) return {};
  const TRawSMBIOSData raw = aBios.RawSMBIOSData();
  const std::optional<std::string> uuid =
      SystemUuidText(aBios.SysInfo()->RAWSystemInformation, raw.SMBIOSMajorVersion, raw.SMBIOSMinorVersion);
  if (!uuid) return {};
  return {*uuid};
}

template <auto Readers, auto Get>
std::vector<std::string> Each(const TSMBios& aBios) {
  std::vector<std::string> out;
  for (const auto& r : (aBios.*Readers)()) out.push_back(AnsiToUtf8((r.*Get)()));
  return out;
}

constexpr std::array<TStringKeyword, 23> kKeywords = {{
    {"bios-vendor", &Bios<&TBiosInformation::VendorStr>},
    {"bios-version", &Bios<&TBiosInformation::VersionStr>},
    {"bios-release-date", &Bios<&TBiosInformation::ReleaseDateStr>},
    {"system-manufacturer", &System<&TSystemInformation::ManufacturerStr>},
    {"system-product-name", &System<&TSystemInformation::ProductNameStr>},
    {"system-version", &System<&TSystemInformation::VersionStr>},
    {"system-serial-number", &System<&TSystemInformation::SerialNumberStr>},
    {"system-uuid", &SystemUuid},
    {"system-sku-number", &System<&TSystemInformation::SKUNumberStr>},
    {"system-family", &System<&TSystemInformation::FamilyStr>},
    {"baseboard-manufacturer", &Each<&TSMBios::BaseBoardInfo, &TBaseBoardInformation::ManufacturerStr>},
    {"baseboard-product-name", &Each<&TSMBios::BaseBoardInfo, &TBaseBoardInformation::ProductStr>},
    {"baseboard-version", &Each<&TSMBios::BaseBoardInfo, &TBaseBoardInformation::VersionStr>},
    {"baseboard-serial-number", &Each<&TSMBios::BaseBoardInfo, &TBaseBoardInformation::SerialNumberStr>},
    {"baseboard-asset-tag", &Each<&TSMBios::BaseBoardInfo, &TBaseBoardInformation::AssetTagStr>},
    {"chassis-manufacturer", &Each<&TSMBios::EnclosureInfo, &TEnclosureInformation::ManufacturerStr>},
    {"chassis-type", &Each<&TSMBios::EnclosureInfo, &TEnclosureInformation::TypeStr>},
    {"chassis-version", &Each<&TSMBios::EnclosureInfo, &TEnclosureInformation::VersionStr>},
    {"chassis-serial-number", &Each<&TSMBios::EnclosureInfo, &TEnclosureInformation::SerialNumberStr>},
    {"chassis-asset-tag", &Each<&TSMBios::EnclosureInfo, &TEnclosureInformation::AssetTagNumberStr>},
    {"processor-family", &Each<&TSMBios::ProcessorInfo, &TProcessorInformation::ProcessorFamilyStr>},
    {"processor-manufacturer", &Each<&TSMBios::ProcessorInfo, &TProcessorInformation::ProcessorManufacturerStr>},
    {"processor-version", &Each<&TSMBios::ProcessorInfo, &TProcessorInformation::ProcessorVersionStr>},
}};

}  // namespace

std::span<const TStringKeyword> StringKeywords() { return kKeywords; }

const TStringKeyword* FindStringKeyword(std::string_view aName) {
  for (const TStringKeyword& k : kKeywords)
    if (k.Name == aName) return &k;
  return nullptr;
}

std::vector<std::string> KeywordValues(const TSMBios& aBios, const TStringKeyword& aKeyword) {
  std::vector<std::string> out;
  for (std::string& v : aKeyword.Values(aBios))
    if (!v.empty()) out.push_back(std::move(v));
  if (out.empty()) throw EToolError("no value for " + std::string(aKeyword.Name) + " in this table");
  return out;
}

}  // namespace kr::krsmbios
