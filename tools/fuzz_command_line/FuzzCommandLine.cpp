// Any bytes as the console's command line: split at NUL bytes into the arguments a shell
// would pass, joined the way the console joins them, then parsed and every option read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/CommandLineReader.h"
#include "console/CommandLineText.h"
#include "console/ConsoleOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> args(1);
  for (char c : bytes) {
    if (c == '\0')
      args.emplace_back();
    else
      args.back() += c;
  }
  const zelvar::RCommandLineText line = zelvar::JoinArguments(args);
  for (const std::string& text : {line.Text, bytes}) {
    zelvar::TCommandLineReader reader("zelvar " + text);
    reader.ShowErrors = false;
    zelvar::DeclareConsoleOptions(reader);
    if (!reader.Parse()) continue;
    for (const auto& property : reader.Properties()) {
      (void)reader.Existed(property.Name);
      switch (property.Kind) {
        case zelvar::TPropertyKind::Path: (void)reader.ReadPath(property.Name); break;
        case zelvar::TPropertyKind::Integer: (void)reader.ReadInt(property.Name); break;
        case zelvar::TPropertyKind::Flag: (void)reader.ReadFlag(property.Name); break;
      }
    }
  }
  return 0;
}
