// Operating-system facts and texts that the layers above need.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kr::platform {

// The system's message text for an error code as the socket and system calls of this platform report it.
std::u16string ErrorText(int aErrorCode);

// The computer's name, empty when the system cannot tell.
std::u16string ComputerName();
// The account name of the calling thread's user, empty when the system cannot tell.
std::u16string UserName();
// The full path of the running executable (of the process, not of this library).
std::u16string ExecutablePath();
// The full path of the module (library or executable) that contains aAddress.
std::u16string ModuleFileName(const void* aAddress);

// A new random GUID from the system's generator, as its 16 bytes in the GUID structure's field order
// (Data1, Data2, Data3 as numbers, then Data4's eight bytes). Throws EOSError when none can be made.
struct TGuidBytes {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::array<std::uint8_t, 8> Data4;
};
TGuidBytes NewGuid();

}  // namespace kr::platform
