// zelvar-render-window <output-dir>: the main window after a scan of the demo client, in
// Russian and in English, as main_ru.png and main_en.png (and at the smallest size the
// window allows, main_ru_min.png and main_en_min.png), once more in a dark palette
// (main_ru_dark.png, main_en_dark.png), and the scan panel and the server information
// window (runs on the offscreen platform when there is no display; QT_SCALE_FACTOR=2
// renders at 200 %).
#include "context/RunContext.h"
#include "core/UserInterface.h"
#include "platform/DynamicLibrary.h"
#include "tests/support/OfflineSettings.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"
#include "ui/MainWindow.h"
#include "ui/ProgressPanels.h"
#include "ui/UpdateInfoWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// Nothing may wait for an answer while the picture is taken.
class TSilentInterface : public zelvar::IUserInterface {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  zelvar::Answer Ask(const std::string&, zelvar::Buttons) override { return zelvar::Answer::No; }
};

// A dark colour scheme like the desktops' dark styles.
QPalette DarkPalette() {
  QPalette p = QApplication::palette();
  const QColor window(0x35, 0x35, 0x35), base(0x2d, 0x2d, 0x2d), text(0xee, 0xee, 0xee);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, window);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::ToolTipBase, base);
  p.setColor(QPalette::ToolTipText, text);
  p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
  return p;
}

// The window at its default size as png, and at the smallest size it allows as minimumPng.
bool Render(const fs::path& work, const fs::path& client, std::uint16_t language, const fs::path& png,
            const fs::path& minimumPng) {
  zelvar::RRunContext context;
  context.Language = language;
  // The packages are read through it, as the program's start-up finds it.
  context.SevenZipLibrary = zelvar::SystemSevenZipLibrary();
  zelvar::RSettingsGlobals& s = context.Settings;
  s = zelvar::test::OfflineSettings();
  s.BackupFileName = (work / "Backup.zip").string();
  s.GameFileName = (client / "WorldOfTanks.exe").string();
  zelvar::RMainOptions options;
  options.SettingsFile = (work / ("Zelvar-" + std::to_string(language) + ".json")).string();
  options.LogFile = (work / "zelvar_debug.log").string();
  options.StartUpdateChecker = false;
  zelvar::TMain window(context, options);
  window.PanelMinimumMs = 0;
  window.show();
  window.bScanClick();
  // One category open, so the picture shows how its files read.
  zelvar::TComponentsView& tree = *window.Tree();
  const zelvar::TScanTree& nodes = tree.Components()->Tree();
  for (const std::int32_t type : {zelvar::ntInternalMods, zelvar::ntModsFolder})
    tree.expand(tree.Components()->IndexOf(nodes.NodeOf(type)));
  QApplication::processEvents();
  const bool saved = window.grab().save(QString::fromStdString(png.string()), "PNG");
  window.resize(window.minimumSize());
  // The views lay themselves out in posted and timed events of their own.
  QEventLoop settle;
  QTimer::singleShot(200, &settle, &QEventLoop::quit);
  settle.exec();
  return window.grab().save(QString::fromStdString(minimumPng.string()), "PNG") && saved;
}

// The scan panel as it counts, and the server information window before any check.
bool RenderExtras(const fs::path& out) {
  zelvar::TFScanPanel panel(nullptr, 1);
  panel.SetFilesFound(12345);
  const bool panelSaved = panel.grab().save(QString::fromStdString((out / "scan_panel_en.png").string()), "PNG");
  panel.CloseAfterShowing(0);
  const zelvar::RWOTUpdate none;
  zelvar::TFUpdateInfo info(nullptr, 1, none);
  info.show();
  QApplication::processEvents();
  const bool infoSaved = info.grab().save(QString::fromStdString((out / "update_info_en.png").string()), "PNG");
  return panelSaved && infoSaved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  zelvar::tools::TToolOptions line("zelvar-render-window", "usage: zelvar-render-window <output-dir>\n");
  line.Word("output folder", outDir, true);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  TSilentInterface ui;
  zelvar::SetUserInterface(&ui);

  const fs::path out = fs::absolute(outDir);
  const fs::path work = fs::temp_directory_path() / ("zelvar-render-" + std::to_string(std::random_device{}()));
  int code = 0;
  try {
    fs::create_directories(out);
    const zelvar::demo::RDemoClient demo = zelvar::demo::MakeDemoClient({work / "prefix", 0, 0, "demo"});
    if (!RenderExtras(out)) code = 1;
    const QPalette light = QApplication::palette();
    for (const bool dark : {false, true}) {
      QApplication::setPalette(dark ? DarkPalette() : light);
      for (auto [language, name] : {std::pair<std::uint16_t, const char*>{0, "main_ru"}, {1, "main_en"}}) {
        const std::string stem = std::string(name) + (dark ? "_dark" : "");
        const fs::path png = out / (stem + ".png");
        if (!Render(work, demo.ClientDir, language, png, out / (stem + "_min.png"))) {
          std::fprintf(stderr, "zelvar-render-window: could not write %s\n", png.c_str());
          code = 1;
        }
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelvar-render-window: %s\n", e.what());
    code = 1;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  zelvar::SetUserInterface(nullptr);
  return code;
}
