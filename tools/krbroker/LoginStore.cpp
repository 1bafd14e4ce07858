#include "tools/krbroker/LoginStore.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::broker {

namespace {

std::u16string Trimmed(const std::u16string& aText) {
  const auto first = aText.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return aText.substr(first, aText.find_last_not_of(u" \t") - first + 1);
}

std::u16string Item(const std::u16string& aName, const std::u16string& aValue) {
  std::u16string item = aName + u"=" + aValue;
  const bool plain = std::none_of(item.begin(), item.end(), [](char16_t c) { return c <= 32 || c == u',' || c == u'"'; });
  if (plain) return item;
  std::u16string quoted = u"\"";
  for (char16_t c : item) {
    if (c == u'"') quoted += u'"';
    quoted += c;
  }
  return quoted + u"\"";
}

}  // namespace

TLoginStore TLoginStore::Load(const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) throw EFileError("Cannot open the logins file " + aFile.string());
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw EConvertError("The logins file " + aFile.string() + " is not valid JSON: " + e.what());
  }
  if (!json.is_object()) throw EConvertError("The logins file " + aFile.string() + " must hold one JSON object");
  TLoginStore store;
  for (const auto& item : json.items()) {
    const std::string& serial = item.key();
    const nlohmann::json& login = item.value();
    if (!login.is_object()) throw EConvertError("Login \"" + serial + "\" must be an object");
    auto field = [&](const char* aName) -> std::u16string {
      const auto it = login.find(aName);
      if (it == login.end()) return {};
      if (!it->is_string()) throw EConvertError("Login \"" + serial + "\": " + aName + " must be a text");
      std::u16string value = Utf8ToUtf16(it->get<std::string>());
      // The envelope cuts a value at these characters, and the comma text at a zero: no quoting carries them.
      if (value.find_first_of(std::u16string(u"\r\n\x1d\x1f\0", 5)) != std::u16string::npos) {
        throw EConvertError("Login \"" + serial + "\": " + aName + " holds a line break, a separator or a zero");
      }
      return value;
    };
    store.Add(Trimmed(Utf8ToUtf16(serial)), {field("Database"), field("Username"), field("Password")});
  }
  return store;
}

std::optional<TLogin> TLoginStore::Find(const std::u16string& aSerial) const {
  const auto it = FLogins.find(Trimmed(aSerial));
  if (it == FLogins.end()) return std::nullopt;
  return it->second;
}

std::u16string LoginCommaText(const TLogin& aLogin) {
  return Item(u"Database", aLogin.Database) + u"," + Item(u"Username", aLogin.Username) + u"," +
         Item(u"Password", aLogin.Password);
}

}  // namespace kr::broker
