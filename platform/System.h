// Operating-system facts and texts that the layers above need.
#pragma once

#include <array>
#include <chrono>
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

// The calendar fields of aTime in the local time zone, by the system's own conversion (safe on any thread,
// no lock). A leap second reads as second 59.
struct TLocalTime {
  int Year = 0;
  int Month = 0;        // 1..12
  int Day = 0;          // 1..31
  int Hour = 0;         // 0..23
  int Minute = 0;       // 0..59
  int Second = 0;       // 0..59
  int Millisecond = 0;  // 0..999
};
TLocalTime LocalTime(std::chrono::system_clock::time_point aTime);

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
