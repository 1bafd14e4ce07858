#include "TextFormatter.h"

#include <cstdio>

namespace kr::krsmbios {
namespace {

std::string Hex4(std::uint16_t aValue) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(aValue));
  return text;
}

struct TValueText {
  std::string operator()(std::monostate) const { return "Not Provided"; }
  std::string operator()(const std::string& s) const { return s.empty() ? "Not Specified" : s; }
  std::string operator()(std::int64_t v) const { return std::to_string(v); }
  std::string operator()(double v) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
  }
  std::string operator()(bool v) const { return v ? "Yes" : "No"; }
  std::string operator()(THandleRef h) const { return Hex4(h.Handle); }
  std::string operator()(const std::vector<std::string>& v) const {
    std::string out;
    for (const std::string& s : v) out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "None" : out;
  }
};

void AppendField(std::string& aOut, const TField& aField) {
  if (const auto* list = std::get_if<std::vector<std::string>>(&aField.Value); list != nullptr && aField.Numbered) {
    aOut += "\t" + aField.Label + ":";
    if (list->empty()) aOut += " None";
    aOut += "\n";
    for (std::size_t i = 0; i < list->size(); ++i)
      aOut += "\t\t" + std::to_string(i + 1) + ": " + (*list)[i] + "\n";
    return;
  }
  aOut += "\t" + aField.Label + ": " + ValueText(aField.Value);
  if (!aField.Unit.empty() && !std::holds_alternative<std::monostate>(aField.Value)) aOut += " " + aField.Unit;
  aOut += "\n";
}

}  // namespace

std::string ValueText(const TValue& aValue) { return std::visit(TValueText{}, aValue); }

std::string FormatText(const TTableReport& aReport, const TTypeSet& aTypes) {
  std::string out = "# krsmbios\n";
  out += "SMBIOS " + aReport.Version + " present.\n";
  out += std::to_string(aReport.Structures.size()) + " structures occupying " +
         std::to_string(aReport.Raw.Length) + " bytes.\n";
  for (const TStructureReport& s : aReport.Structures) {
    if (!Selected(aTypes, s.Type)) continue;
    out += "\nHandle " + Hex4(s.Handle) + ", DMI type " + std::to_string(s.Type) + ", " +
           std::to_string(s.Length) + " bytes\n";
    out += s.TypeName + "\n";
    if (!s.HasReader && s.Type != 127) out += "\tNot decoded\n";
    for (const TField& f : s.Fields) AppendField(out, f);
  }
  return out;
}

}  // namespace kr::krsmbios
