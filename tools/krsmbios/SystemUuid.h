// The system UUID of a System Information structure; the reader leaves it to its users.
#pragma once

#include <optional>
#include <string>

#include "smbios/SMBiosStructure.h"

namespace kr::krsmbios {

// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", upper-case hex. Since version 2.6 the first three fields are stored
// little-endian; before, in network order. All bytes FFh: "Not Present"; all 0: "Not Settable". No value
// when the structure is too short to hold a UUID.
std::optional<std::string> SystemUuidText(const smbios::TSMBiosStructure& aSystem, unsigned aMajor,
                                          unsigned aMinor);

}  // namespace kr::krsmbios
