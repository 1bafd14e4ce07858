// The configuration file's road and the login payload's reader over arbitrary bytes: a bad file may raise
// the conversion, range or encoding error, nothing else; a written file reads back as what was written.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/uClientConfig.h"
#include "rtl/CommaText.h"
#include "rtl/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  const std::string_view bytes(reinterpret_cast<const char*>(aData), aSize);
  std::u16string host = u"localhost";
  std::uint16_t port = 777;
  try {
    const std::u16string text = kr::DecodeConfigText(bytes);
    kr::ApplyConfigText(text, host, port);
    (void)kr::SplitCommaText(text);
  } catch (const kr::EConvertError&) {
  } catch (const kr::ERangeError&) {
  } catch (const kr::EEncodingError&) {
  }
  // What the library writes, it reads back unchanged: for a host without line breaks or unpaired surrogates,
  // as every host name is (the file is 8-bit text).
  const bool writable = std::none_of(host.begin(), host.end(), [](char16_t c) {
    return c == u'\r' || c == u'\n' || (c >= 0xD800 && c <= 0xDFFF);
  });
  if (writable) {
    std::u16string again;
    std::uint16_t againPort = 0;
    kr::ApplyConfigText(kr::DecodeConfigText(kr::ConfigFileBytes(host, port)), again, againPort);
    if (again != host || againPort != port) std::abort();
  }
  return 0;
}
