#include "client/uClientConfig.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/CodePage.h"
#include "rtl/Exceptions.h"
#include "rtl/TextLines.h"
#include "rtl/StrToInt.h"
#include "rtl/Utf.h"

namespace kr {

namespace {

std::u16string Utf16Units(std::string_view aBytes, bool aBigEndian) {
  if (aBytes.size() % 2 != 0) throw EEncodingError("Configuration file: UTF-16 text with an odd number of bytes");
  std::u16string out;
  out.reserve(aBytes.size() / 2);
  for (std::size_t i = 0; i < aBytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(aBytes[i + (aBigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(aBytes[i + (aBigEndian ? 0 : 1)]);
    out.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  return out;
}

bool StartsWith(std::string_view aBytes, std::string_view aMark) { return aBytes.substr(0, aMark.size()) == aMark; }

}  // namespace

std::u16string ConfigFileName(std::u16string_view aModuleFileName) {
  const std::size_t dot = aModuleFileName.find_last_of(u"./\\:");
  std::u16string result(aModuleFileName);
  if (dot != std::u16string_view::npos && aModuleFileName[dot] == u'.') result.resize(dot);
  return result + u".cfg";
}

// The system's ANSI code page (platform/CodePage.h).
std::u16string AnsiToText(std::string_view aBytes) { return platform::AnsiToUtf16(aBytes); }

std::string TextToAnsi(std::u16string_view aText) { return platform::Utf16ToAnsi(aText); }

std::u16string DecodeConfigText(std::string_view aBytes) {
  if (StartsWith(aBytes, "\xEF\xBB\xBF")) {
    try {
      return Utf8ToUtf16(aBytes.substr(3));
    } catch (const EEncodingError& e) {
      throw EEncodingError(std::string("Configuration file: ") + e.what());
    }
  }
  if (StartsWith(aBytes, "\xFF\xFE")) return Utf16Units(aBytes.substr(2), false);
  if (StartsWith(aBytes, "\xFE\xFF")) return Utf16Units(aBytes.substr(2), true);
  return AnsiToText(aBytes);
}

void ApplyConfigText(std::u16string_view aText, std::u16string& aHost, std::uint16_t& aPort) {
  static constexpr std::u16string_view kNames[] = {u"HOST", u"Port"};
  std::u16string values[2];
  bool found[2] = {};
  ReadNameValues(SplitLines(aText), kNames, values, found);
  std::uint16_t newPort = aPort;
  if (found[1]) {
    const std::int32_t value = StrToInt(values[1]);
    if (value < 0 || value > 65535) throw ERangeError();
    newPort = static_cast<std::uint16_t>(value);
  }
  if (found[0]) aHost = std::move(values[0]);  // an empty HOST counts too
  aPort = newPort;
}

std::string ConfigFileBytes(std::u16string_view aHost, std::uint16_t aPort) {
  return "HOST=" + TextToAnsi(aHost) + "\r\nPort=" + std::to_string(aPort) + "\r\n";
}

void LoadConfigFile(const std::u16string& aPath, std::u16string& aHost, std::uint16_t& aPort) {
  const std::filesystem::path path(aPath);
  const std::string shown = Utf16ToUtf8(aPath);
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (!std::filesystem::is_regular_file(path, ec)) throw EFileError("Cannot read file \"" + shown + "\": not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Cannot open file \"" + shown + "\"");
    std::string bytes;
    try {
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
      throw EFileError("Cannot read file \"" + shown + "\": " + e.what());
    }
    if (in.bad()) throw EFileError("Cannot read file \"" + shown + "\"");
    ApplyConfigText(DecodeConfigText(bytes), aHost, aPort);
    return;
  }
  if (ec) throw EFileError("Cannot open file \"" + shown + "\": " + ec.message());
  std::ofstream out(path, std::ios::binary);
  const std::string bytes = ConfigFileBytes(aHost, aPort);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw EFileError("Cannot create file \"" + shown + "\"");
}

}  // namespace kr
