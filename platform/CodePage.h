// 8-bit text of the system's "ANSI code page" to and from UTF-16.
//
// POSIX: the code page is UTF-8. A byte that does not start a valid UTF-8 sequence is read on its own as a
// Windows-1252 character, so that no byte is lost and firmware texts written in 1252 still read sensibly.
// Win32: CP_ACP.
#pragma once

#include <string>
#include <string_view>

namespace kr::platform {

// Never fails: every byte becomes a character.
std::u16string AnsiToUtf16(std::string_view aText);

// Never fails: a character the code page cannot hold (on POSIX only an unpaired surrogate) is replaced.
std::string Utf16ToAnsi(std::u16string_view aText);

}  // namespace kr::platform
