#include "CommandLine.h"

#include <optional>

#include "Errors.h"
#include "Text.h"

namespace kr::krsmbios {
namespace {

// One argument list, read front to back. Options take their value as the next argument, "--name=value" or,
// for the one-letter ones, "-tvalue".
class TArgReader {
 public:
  explicit TArgReader(const std::vector<std::u16string>& aArgs) : FArgs(aArgs) {}

  bool Next() {
    if (FIndex >= FArgs.size()) return false;
    FCurrent = ToUtf8(FArgs[FIndex]);
    FCurrentWide = FArgs[FIndex];
    FInline.reset();
    ++FIndex;
    return true;
  }

  // Whether the current argument is aLong or aShort (either may be empty); an inline value is split off.
  bool Is(std::string_view aShort, std::string_view aLong) {
    FInline.reset();
    if (!aLong.empty() && FCurrent.starts_with(aLong)) {
      if (FCurrent.size() == aLong.size()) return true;
      if (FCurrent[aLong.size()] == '=') {
        FInline = FCurrentWide.substr(aLong.size() + 1);
        return true;
      }
    }
    if (!aShort.empty() && FCurrent.starts_with(aShort)) {
      if (FCurrent.size() > aShort.size()) FInline = FCurrentWide.substr(aShort.size());
      return true;
    }
    return false;
  }

  std::u16string Value() {
    if (FInline) return *FInline;
    if (FIndex >= FArgs.size()) throw EUsageError("option " + FCurrent + " needs a value");
    return FArgs[FIndex++];
  }

  // Only for options without a value: "--json=x" is as wrong as "--jsonx".
  bool IsFlag(std::string_view aShort, std::string_view aLong) {
    return (!aShort.empty() && FCurrent == aShort) || (!aLong.empty() && FCurrent == aLong);
  }

  const std::string& Current() const { return FCurrent; }

 private:
  const std::vector<std::u16string>& FArgs;
  std::size_t FIndex = 0;
  std::string FCurrent;
  std::u16string FCurrentWide;
  std::optional<std::u16string> FInline;
};

void SetSource(TOptions& aOptions, TTableSource aSource, std::u16string aFile) {
  if (aOptions.Source != TTableSource::Firmware)
    throw EUsageError("options --from-file and --find-in go one at a time");
  if (aFile.empty()) throw EUsageError("a table file name must not be empty");
  aOptions.Source = aSource;
  aOptions.SourceFile = std::move(aFile);
}

}  // namespace

TOptions ParseCommandLine(const std::vector<std::u16string>& aArgs) {
  TOptions o;
  TArgReader args(aArgs);
  while (args.Next()) {
    if (args.IsFlag("-h", "--help")) {
      o.Help = true;
    } else if (args.IsFlag("", "--json")) {
      o.Json = true;
    } else if (args.IsFlag("", "--force")) {
      o.Force = true;
    } else if (args.Is("", "--from-file")) {
      SetSource(o, TTableSource::TableFile, args.Value());
    } else if (args.Is("", "--find-in")) {
      SetSource(o, TTableSource::SearchFile, args.Value());
    } else if (args.Is("", "--save")) {
      if (!o.SaveFile.empty()) throw EUsageError("option --save goes once");
      o.SaveFile = args.Value();
      if (o.SaveFile.empty()) throw EUsageError("a file name for --save must not be empty");
    } else if (args.Is("-t", "--type")) {
      AddTypes(ToUtf8(args.Value()), o.Types);
    } else if (args.Is("-s", "--string")) {
      if (o.StringKeyword != nullptr) throw EUsageError("option -s goes once");
      const std::string name = ToUtf8(args.Value());
      o.StringKeyword = FindStringKeyword(name);
      if (o.StringKeyword == nullptr)
        throw EUsageError("unknown keyword '" + name + "' for -s; see --help for the keywords");
    } else {
      throw EUsageError("unknown option " + args.Current());
    }
  }
  if (o.Help) return o;

  const bool saving = !o.SaveFile.empty();
  if (o.StringKeyword != nullptr && (o.Json || o.Types.any() || saving))
    throw EUsageError("option -s goes alone: not with -t, --json or --save");
  if (saving && (o.Json || o.Types.any())) throw EUsageError("option --save goes alone: not with -t or --json");
  if (o.Force && !saving) throw EUsageError("option --force goes with --save only");
  return o;
}

std::string UsageText() {
  std::string text =
      "Usage: krsmbios [OPTIONS]\n"
      "Prints the SMBIOS table of this machine (or of a table file), decoded.\n"
      "\n"
      "Where the table comes from (the machine's firmware by default; reading it needs root on most systems):\n"
      "      --from-file FILE   read a table file written by --save\n"
      "      --find-in FILE     search FILE (a memory or firmware dump) for an SMBIOS 2.x entry point\n"
      "                         and read the table right behind it\n"
      "\n"
      "What to do with it (one block per structure by default):\n"
      "  -t, --type TYPE        only structures of TYPE: a number or a keyword; repeat it or give a comma list\n"
      "  -s, --string KEYWORD   print just the value of KEYWORD\n"
      "      --json             print the table as JSON\n"
      "      --save FILE        write the table to FILE as a table file; an existing FILE is kept\n"
      "      --force            with --save: replace an existing FILE\n"
      "  -h, --help             print this text\n"
      "\n"
      "Type keywords:";
  for (const TTypeKeyword& k : TypeKeywords()) {
    text += "\n  ";
    text += k.Name;
    text += " (";
    for (std::size_t i = 0; i < k.Types.size(); ++i) text += (i ? ", " : "") + std::to_string(k.Types[i]);
    text += ")";
  }
  text += "\n\nString keywords:";
  for (const TStringKeyword& k : StringKeywords()) {
    text += "\n  ";
    text += k.Name;
  }
  text +=
      "\n\nExit status: 0 on success, 1 when the table cannot be read or holds no such value, 2 for a wrong "
      "command line.\n";
  return text;
}

}  // namespace kr::krsmbios
