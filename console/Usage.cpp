/*
 * Builds the texts of the help and version output. UsageText joins a heading, one row for each
 * option that ConsoleOptions gives, the notes and one row for each entry of kExitCodes.
 * AppendColumns lays out both tables, with a different column for each. ThisSystem decides which
 * option and which additions to exit codes are shown, so the text differs between systems.
 */
#include "console/Usage.h"

#include "BuildConfig.h"
#include "console/ConsoleOptions.h"
#include "console/ExitCodes.h"
#include "core/Texts.h"
#include "platform/SystemTraits.h"

#include <array>
#include <string_view>

namespace zelvar {
namespace {

// Both columns count from the start of the line, the indent of two blanks included.
constexpr std::size_t kOptionColumn = 32;
constexpr std::size_t kCodeColumn = 6;

struct RExitCodeHelp {
  int Code;
  TextId Meaning;
};

// Rows are printed in this order. An exit code left out of the table is missing from the help, as
// nothing else here lists them.
constexpr std::array kExitCodes = {
    RExitCodeHelp{kExitSuccess, sExitSuccess},
    RExitCodeHelp{kExitUsage, sExitUsage},
    RExitCodeHelp{kExitClientNotFound, sExitClientNotFound},
    RExitCodeHelp{kExitExeMissing, sExitExeMissing},
    RExitCodeHelp{kExitScanFailed, sExitScanFailed},
    RExitCodeHelp{kExitBackupFailed, sExitBackupFailed},
    RExitCodeHelp{kExitDeleteFailed, sExitDeleteFailed},
    RExitCodeHelp{kExitStopped, sExitStopped},
    RExitCodeHelp{kExitLaunchFailed, sExitLaunchFailed},
    RExitCodeHelp{kExitNoWindow, sExitNoWindow},
    RExitCodeHelp{kExitReportFailed, sExitReportFailed},
    RExitCodeHelp{kExitRestoreIncomplete, sExitRestoreIncomplete},
    RExitCodeHelp{kExitGameRunning, sExitGameRunning},
    RExitCodeHelp{kExitModNotFound, sExitModNotFound},
    RExitCodeHelp{kExitModActionIncomplete, sExitModActionIncomplete},
};

// Pads left so that right starts at column: "3" with column 6 gets two blanks before it and three
// after. When left reaches the column, one blank still parts the two, and right simply starts
// further along. Widths are counted in bytes, which match the columns on screen only while left is
// ASCII.
void AppendColumns(std::string& out, const std::string& left, const std::string& right, std::size_t column) {
  out += "  " + left;
  out += left.size() + 2 < column ? std::string(column - 2 - left.size(), ' ') : std::string(" ");
  out += right;
  out += '\n';
}

// What the system adds to an exit code's meaning: the stop by signal and the display
// exist only where the system has them.
std::string ExitCodeMeaning(const RExitCodeHelp& code, unsigned language) {
  std::string meaning = Text(code.Meaning, language);
  if (code.Code == kExitStopped && ThisSystem().StopSignals) meaning += Text(sOrSigterm, language);
  if (code.Code == kExitNoWindow && ThisSystem().WindowNeedsDisplay) meaning += Text(sNoDisplayMark, language);
  return meaning;
}

}  // namespace

std::string UsageText(unsigned language) {
  std::string out = Text(sUsageHead, language);
  for (const RConsoleOption& option : ConsoleOptions()) {
    // Read everywhere, so that one script serves both systems, but told only where it means something.
    if (std::string_view(option.Name) == opt::kWinePrefix && !ThisSystem().WinePrefixes) continue;
    std::string left = std::string("--") + option.Name;
    // A null ValueName marks an option that takes no value, so it is shown without "=".
    if (option.ValueName != nullptr) left += std::string("=") + option.ValueName;
    AppendColumns(out, left, Text(option.Help, language), kOptionColumn);
  }
  out += Text(sUsageNotes, language);
  for (const RExitCodeHelp& code : kExitCodes)
    AppendColumns(out, std::to_string(code.Code), ExitCodeMeaning(code, language), kCodeColumn);
  return out;
}

std::string VersionLine() { return std::string("zelvar ") + build::kVersion; }

}  // namespace zelvar
