#include "console/Usage.h"

#include "BuildConfig.h"
#include "console/ConsoleOptions.h"
#include "console/ExitCodes.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "platform/SystemTraits.h"

#include <array>
#include <string_view>

namespace zelvar {
namespace {

constexpr std::size_t kOptionColumn = 32;
constexpr std::size_t kCodeColumn = 6;

struct RExitCodeHelp {
  int Code;
  const char* Russian;
  const char* English;
};

constexpr std::array kExitCodes = {
    RExitCodeHelp{kExitSuccess, "успешно", "success"},
    RExitCodeHelp{kExitUsage, "командная строка не разобрана, а окно открыть нельзя",
                  "the command line could not be read and no window could open"},
    RExitCodeHelp{kExitClientNotFound, "нет --wot-path или сведения о клиенте не прочитаны",
                  "no --wot-path, or the client could not be read"},
    RExitCodeHelp{kExitExeMissing, "в папке клиента нет WorldOfTanks.exe",
                  "WorldOfTanks.exe is not in the client folder"},
    RExitCodeHelp{kExitScanFailed, "клиент не распознан или повреждён", "the client was not recognised or is damaged"},
    RExitCodeHelp{kExitBackupFailed,
                  "бэкап не создан или его файл отклонён (ничего не удалено), файл отчёта отклонён (ничего не "
                  "сделано), или архив для восстановления не читается, не проходит проверку или не является бэкапом "
                  "Zelvar",
                  "the backup could not be written or its file was refused (nothing was deleted), the report's file "
                  "was refused (nothing was done), or the archive to restore cannot be read, fails its test or is "
                  "no Zelvar backup"},
    RExitCodeHelp{kExitDeleteFailed, "удаление остановлено ошибкой", "the deletion stopped on an error"},
    RExitCodeHelp{kExitStopped, "остановлено по Ctrl-C", "stopped by Ctrl-C"},
    RExitCodeHelp{kExitLaunchFailed, "лаунчер или Game Center не найден или не запустился",
                  "the launcher or Game Center is missing or did not start"},
    RExitCodeHelp{kExitNoWindow, "окно открыть нельзя", "the window cannot open here"},
    RExitCodeHelp{kExitReportFailed, "всё прошло, но отчёт или вывод записать не удалось",
                  "everything else went well, but the report or the output could not be written"},
    RExitCodeHelp{kExitRestoreIncomplete, "восстановлено не всё: конфликты или отказы",
                  "conflicts or refusals left entries of the backup unrestored"},
    RExitCodeHelp{kExitGameRunning, "игра или лаунчер этого клиента запущены: ничего не изменено",
                  "the client's game or launcher runs: nothing was changed"},
    RExitCodeHelp{kExitModNotFound, "действию с модами не нашлось пакета этого id или устаревшей папки этой версии",
                  "the mods action found no package of that id or no stale folder of that version"},
    RExitCodeHelp{kExitModActionIncomplete, "действие с модами оставило часть файлов на месте",
                  "the mods action left some files where they were"},
};

void AppendColumns(std::string& out, const std::string& left, const std::string& right, std::size_t column) {
  out += "  " + left;
  out += left.size() + 2 < column ? std::string(column - 2 - left.size(), ' ') : std::string(" ");
  out += right;
  out += '\n';
}

// What the system adds to an exit code's meaning: the stop by signal and the display
// exist only where the system has them.
std::string ExitCodeMeaning(const RExitCodeHelp& code) {
  std::string meaning = Tr(code.Russian, code.English);
  if (code.Code == kExitStopped && ThisSystem().StopSignals) meaning += Text(sOrSigterm);
  if (code.Code == kExitNoWindow && ThisSystem().WindowNeedsDisplay) meaning += Text(sNoDisplayMark);
  return meaning;
}

}  // namespace

std::string UsageText() {
  std::string out = Text(sUsageHead);
  for (const RConsoleOption& option : ConsoleOptions()) {
    // Read everywhere, so that one script serves both systems, but told only where it means something.
    if (std::string_view(option.Name) == opt::kWinePrefix && !ThisSystem().WinePrefixes) continue;
    std::string left = std::string("--") + option.Name;
    if (option.ValueName != nullptr) left += std::string("=") + option.ValueName;
    AppendColumns(out, left, Tr(option.HelpRussian, option.HelpEnglish), kOptionColumn);
  }
  out += Text(sUsageNotes);
  for (const RExitCodeHelp& code : kExitCodes)
    AppendColumns(out, std::to_string(code.Code), ExitCodeMeaning(code), kCodeColumn);
  return out;
}

std::string VersionLine() { return std::string("zelvar ") + build::kVersion; }

}  // namespace zelvar
