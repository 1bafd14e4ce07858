#include "platform/FirmwareTable.h"

#include <optional>
#include <string>

#include "platform/win32/Automation.h"
#include "platform/win32/ByteArray.h"
#include "platform/win32/ComApartment.h"
#include "rtl/Exceptions.h"
#include "rtl/Utf.h"

namespace kr::platform {

namespace {

using win32::TAutomationObject;
using win32::TVariant;

// COM for the WMI reads on the thread that loads this module, for as long as it stays loaded. Other
// threads initialise COM themselves.
const win32::TComApartment gLoadingThreadCom;

constexpr std::uint32_t kWbemFlagForwardOnly = 32;

// Through Properties_.Item(name).Value, which every WMI scripting host serves; a property read as a member of
// the object itself is not served by all of them (Wine's is not).
TVariant Property(const TAutomationObject& aInstance, const char* aName) {
  try {
    const TAutomationObject properties = TAutomationObject::From(aInstance.Get("Properties_"), "Properties_");
    TVariant name(Utf8ToUtf16(aName));
    const TAutomationObject property = TAutomationObject::From(properties.Call("Item", name), "Item");
    return property.Get("Value");
  } catch (const EOSError& e) {
    throw EOSError(std::string("the property ") + aName + ": " + e.Message(), e.ErrorCode());
  }
}

std::int64_t IntegerProperty(const TAutomationObject& aInstance, const char* aName) {
  return win32::VariantToInt64(Property(aInstance, aName).Value(), aName);
}

TFirmwareTable ReadFirstInstance(const TFirmwareTableRequest& aRequest) {
  const bool local = aRequest.RemoteMachine.empty();
  const TAutomationObject locator = TAutomationObject::Create(L"WbemScripting.SWbemLocator");
  TVariant server(local ? std::u16string_view(u".") : std::u16string_view(aRequest.RemoteMachine));
  TVariant space(u"root\\WMI");
  // Credentials go to a remote computer only: WMI refuses them for a local connection.
  TVariant user(local ? std::u16string_view() : std::u16string_view(aRequest.UserName));
  TVariant password(local ? std::u16string_view() : std::u16string_view(aRequest.Password), true);
  const TAutomationObject services =
      TAutomationObject::From(locator.Call("ConnectServer", server, space, user, password), "ConnectServer");

  TVariant query(u"SELECT * FROM MSSmBios_RawSMBiosTables");
  TVariant language(u"WQL");
  TVariant flags(static_cast<std::int32_t>(kWbemFlagForwardOnly));
  const TAutomationObject instances =
      TAutomationObject::From(services.Call("ExecQuery", query, language, flags), "ExecQuery");
  const std::optional<TAutomationObject> instance = instances.FirstElement("MSSmBios_RawSMBiosTables");
  if (!instance) return {};

  TFirmwareTable table;
  const auto size = static_cast<std::uint32_t>(IntegerProperty(*instance, "Size"));
  // A size no firmware table has (say, from a remote machine's answer) is refused before it is allocated.
  constexpr std::uint32_t kMaxTableSize = 256u << 20;
  if (size > kMaxTableSize) {
    throw EOSError("the table declares " + std::to_string(size) + " bytes, more than any SMBIOS table holds", 0);
  }
  table.Data.assign(size, 0);
  table.DmiRevision = static_cast<std::uint8_t>(IntegerProperty(*instance, "DmiRevision"));
  table.SMBIOSMajorVersion = static_cast<std::uint8_t>(IntegerProperty(*instance, "SMBIOSMajorVersion"));
  table.SMBIOSMinorVersion = static_cast<std::uint8_t>(IntegerProperty(*instance, "SMBIOSMinorVersion"));
  // What lies beyond Size is dropped, what SMBiosData does not reach stays 0.
  win32::CopyByteArray(Property(*instance, "SMBiosData").Value(), "SMBiosData", table.Data);
  table.Found = true;
  return table;
}

}  // namespace

TFirmwareTable ReadSMBiosTable(const TFirmwareTableRequest& aRequest) {
  try {
    return ReadFirstInstance(aRequest);
  } catch (const EOSError& e) {
    // Which computer, never the credentials.
    const std::string where =
        aRequest.RemoteMachine.empty() ? std::string("this computer") : Utf16ToUtf8(aRequest.RemoteMachine);
    throw EOSError("Cannot read the SMBIOS table of " + where + " through WMI: " + e.Message(), e.ErrorCode());
  }
}

}  // namespace kr::platform
