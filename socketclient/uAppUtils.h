// Facts about this process and its machine, in the forms the socket client shows the broker.
#pragma once

#include <string>

#include "platform/System.h"

namespace kr {

// The computer's name; empty when the system cannot tell.
std::u16string GetLocalComputerName();
// The account name of the calling thread's user; empty when the system cannot tell.
std::u16string GetLocalUserName();
// The file name, without directory, of the running executable (of the process, not of this library).
std::u16string GetLocalAppName();
// A GUID in its 38-character registry form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case digits.
std::u16string GuidToString(const platform::TGuidBytes& aGuid);
// A new GUID from the system's generator in registry form. Throws EOSError when none can be made.
std::u16string NewGuidString();

}  // namespace kr
