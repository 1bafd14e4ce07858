// krsmbios: prints, searches and saves SMBIOS tables.
#include <iostream>
#include <string>
#include <vector>

#include "Tool.h"
#include "platform/CodePage.h"

int main(int argc, char** argv) {
  // Arguments arrive in the system's code page, like every other 8-bit text the tool reads.
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(kr::platform::AnsiToUtf16(argv[i]));
  return kr::krsmbios::RunTool(args, std::cout, std::cerr);
}
