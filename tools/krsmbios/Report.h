// The decoded table as plain data: what every reader says about each structure, named and labelled.
// The formatters print this and nothing else, so that decoding and printing stay apart.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "smbios/uSMBIOS.h"

namespace kr::krsmbios {

// A structure handle that another structure refers to.
struct THandleRef {
  std::uint16_t Handle = 0;
  friend bool operator==(THandleRef, THandleRef) = default;
};

// monostate: the reader has no value here (a dangling link, an invalid date). Text is UTF-8.
using TValue = std::variant<std::monostate, std::string, std::int64_t, double, bool, THandleRef,
                            std::vector<std::string>>;

struct TField {
  std::string Name;   // the reader's accessor, the key in machine-readable output
  std::string Label;  // for people
  TValue Value;
  std::string Unit;   // "kB", "MB", "V" or empty
  bool Numbered = false;  // a list of the structure's numbered strings rather than a set of names
};

struct TStructureReport {
  std::uint8_t Type = 0;
  std::uint16_t Handle = 0;
  std::int32_t Offset = 0;
  std::uint8_t Length = 0;
  std::string TypeName;
  bool HasReader = false;  // false: listed with its header only
  std::vector<TField> Fields;
};

struct TTableReport {
  std::string Version;  // "major.minor"
  smbios::TRawSMBIOSData Raw;   // versions and length; the data pointer is not used
  std::vector<TStructureReport> Structures;
};

// Reads every structure of aBios through its reader. aBios must hold a table built into list and readers.
TTableReport BuildReport(const smbios::TSMBios& aBios);

}  // namespace kr::krsmbios
