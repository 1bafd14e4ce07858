#include "JsonFormatter.h"

#include <nlohmann/json.hpp>

namespace kr::krsmbios {
namespace {

using nlohmann::json;

struct TValueJson {
  json operator()(std::monostate) const { return nullptr; }
  json operator()(const std::string& s) const { return s; }
  json operator()(std::int64_t v) const { return v; }
  json operator()(double v) const { return v; }
  json operator()(bool v) const { return v; }
  json operator()(THandleRef h) const { return h.Handle; }
  json operator()(const std::vector<std::string>& v) const { return v; }
};

}  // namespace

std::string FormatJson(const TTableReport& aReport, const TTypeSet& aTypes) {
  json structures = json::array();
  for (const TStructureReport& s : aReport.Structures) {
    if (!Selected(aTypes, s.Type)) continue;
    json j = {{"type", s.Type},     {"handle", s.Handle}, {"offset", s.Offset},
              {"length", s.Length}, {"name", s.TypeName}};
    if (s.HasReader) {
      json fields = json::object();
      for (const TField& f : s.Fields) fields[f.Name] = std::visit(TValueJson{}, f.Value);
      j["fields"] = std::move(fields);
    }
    structures.push_back(std::move(j));
  }
  const json doc = {
      {"version", aReport.Version},
      {"smbios",
       {{"major", aReport.Raw.SMBIOSMajorVersion},
        {"minor", aReport.Raw.SMBIOSMinorVersion},
        {"dmiRevision", aReport.Raw.DmiRevision},
        {"used20CallingMethod", aReport.Raw.Used20CallingMethod}}},
      {"tableLength", aReport.Raw.Length},
      {"structures", std::move(structures)},
  };
  return doc.dump(2) + "\n";
}

}  // namespace kr::krsmbios
