#include "client/uClientConfig.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "rtl/Exceptions.h"
#include "rtl/NameValue.h"
#include "rtl/StrToInt.h"
#include "rtl/Utf.h"

namespace kr {

namespace {

// Windows-1252 at 0x80-0x9F; the five codes it leaves undefined read as the C1 controls, as the system does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length of the valid UTF-8 sequence at aText[i], or 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view aText, std::size_t i, char32_t& aCode) {
  const auto b0 = static_cast<unsigned char>(aText[i]);
  std::size_t len;
  char32_t code;
  char32_t min;
  if (b0 < 0x80) {
    aCode = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2, code = b0 & 0x1F, min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3, code = b0 & 0x0F, min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4, code = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + len > aText.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(aText[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  aCode = code;
  return len;
}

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

// On POSIX the ANSI code page is UTF-8; bytes that are not valid UTF-8 read one by one as Windows-1252.
std::u16string AnsiToText(std::string_view aBytes) {
  std::u16string out;
  out.reserve(aBytes.size());
  for (std::size_t i = 0; i < aBytes.size();) {
    char32_t code = 0;
    if (const std::size_t len = Utf8SequenceAt(aBytes, i, code)) {
      if (code >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        out.push_back(static_cast<char16_t>(code));
      }
      i += len;
    } else {
      const auto b = static_cast<unsigned char>(aBytes[i++]);
      out.push_back(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t{b});
    }
  }
  return out;
}

std::string TextToAnsi(std::u16string_view aText) { return Utf16ToUtf8(aText); }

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
  const auto host = FindValue(aText, u"HOST");
  const auto port = FindValue(aText, u"Port");
  std::uint16_t newPort = aPort;
  if (port) {
    const std::int32_t value = StrToInt(*port);
    if (value < 0 || value > 65535) throw ERangeError();
    newPort = static_cast<std::uint16_t>(value);
  }
  if (host) aHost = *host;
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
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFileError("Cannot open file \"" + shown + "\"");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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
