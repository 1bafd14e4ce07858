// The database logins the login service hands out, keyed by a machine's SMBIOS serial number. Read from a
// JSON file of the form {"SERIAL": {"Database": "...", "Username": "...", "Password": "..."}, ...}.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace kr::broker {

struct TLogin {
  std::u16string Database;
  std::u16string Username;
  std::u16string Password;
};

class TLoginStore {
 public:
  TLoginStore() = default;
  // Throws kr::EFileError when the file cannot be read, kr::EConvertError when it is not of the form above.
  static TLoginStore Load(const std::filesystem::path& aFile);

  void Add(const std::u16string& aSerial, TLogin aLogin) { FLogins[aSerial] = std::move(aLogin); }
  // The login for aSerial; blanks around the serial number do not count, as firmware pads it.
  std::optional<TLogin> Find(const std::u16string& aSerial) const;
  std::size_t Size() const { return FLogins.size(); }

 private:
  std::map<std::u16string, TLogin> FLogins;
};

// The payload of a login answer: comma text of "Database=...", "Username=...", "Password=...", each item in
// double quotes (inner quotes doubled) where its value holds a quote, a comma, a blank or a control character.
std::u16string LoginCommaText(const TLogin& aLogin);

}  // namespace kr::broker
