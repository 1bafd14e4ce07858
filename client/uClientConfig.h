// The configuration file beside the library: where it is, how its bytes read as text, and what its HOST and
// Port lines do to the connection settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kr {

// aModuleFileName with its extension replaced by ".cfg": the extension is the text from the last dot after
// the last path or drive separator ("/", "\" or ":"); a name without one gets ".cfg" appended.
std::u16string ConfigFileName(std::u16string_view aModuleFileName);

// 8-bit text of the system's ANSI code page, both ways.
std::u16string AnsiToText(std::string_view aBytes);
std::string TextToAnsi(std::u16string_view aText);

// The file's text: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE; without one the bytes are in the
// ANSI code page. A file that breaks its mark's encoding raises EEncodingError.
std::u16string DecodeConfigText(std::string_view aBytes);

// Applies a HOST line (also an empty value) and a Port line (any case) to aHost and aPort. A Port value that
// is no integer raises EConvertError, one outside 0 to 65535 ERangeError; nothing is changed then.
void ApplyConfigText(std::u16string_view aText, std::u16string& aHost, std::uint16_t& aPort);

// What a new file holds: "HOST=<host>" and "Port=<port>", each ended by CR LF, in the ANSI code page.
std::string ConfigFileBytes(std::u16string_view aHost, std::uint16_t aPort);

// Reads the file at aPath into aHost and aPort, or writes it from them when it does not exist. Throws
// EFileError when it cannot be read or created, and the errors of DecodeConfigText / ApplyConfigText.
void LoadConfigFile(const std::u16string& aPath, std::u16string& aHost, std::uint16_t& aPort);

}  // namespace kr
