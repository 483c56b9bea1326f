// zelvar-render-winui <output-dir>: the native window after a scan of the demo client, in
// Russian and in English, at its default size (main_ru.bmp, main_en.bmp), at the smallest
// size it allows (main_ru_min.bmp, main_en_min.bmp) and at 150 % (main_ru_150.bmp,
// main_en_150.bmp), and the server-information window before any check (server_info_ru.bmp,
// server_info_en.bmp). The windows must be on a screen (under Wine an X display).
#include "core/UserInterface.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "settings/Globals.h"
#include "tests/support/OfflineSettings.h"
#include "tools/demo_client/DemoClient.h"
#include "tools/support/ToolOptions.h"
#include "winui/MainWindow.h"
#include "winui/MessagePump.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace zelvar;

// Nothing may wait for an answer while the picture is taken.
class TSilentInterface : public IUserInterface {
 public:
  void ShowError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  Answer Ask(const std::string&, Buttons) override { return Answer::No; }
};

// The window as the screen shows it, frame and all, as a 24-bit BMP.
bool SaveWindow(HWND window, const fs::path& file) {
  // The picture is copied from the screen, so a window lying over this one would end up in it.
  SetForegroundWindow(window);
  // Repaints the frame and the child windows at once; the pumping after it lets posted and timed
  // work finish before the copy.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  winui::PumpFor(300);
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The source is the screen's own context, so the window's screen coordinates serve directly as
  // the origin.
  BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context.
  SelectObject(dc, old);
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  // A positive height asks for rows from the bottom up, the order a BMP file has, so the buffer
  // can be written as it comes.
  info.biHeight = h;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  // BMP rows are padded to a multiple of four bytes: a width of 445 needs 1335 bytes, and (1335 +
  // 3) & ~3 gives 1336.
  const int stride = (w * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h));
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(h), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER head{};
  head.bfType = 0x4D42;
  // The pixels follow the two headers directly: 14 + 40 = 54 bytes.
  head.bfOffBits = sizeof head + sizeof info;
  head.bfSize = head.bfOffBits + static_cast<DWORD>(pixels.size());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&head), sizeof head);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  // A file that could not be opened also fails the writes, so the stream's state covers both
  // cases.
  return static_cast<bool>(out);
}

// The server-information window over the main one (before any check), saved while it is up.
std::function<void()> gWhileUp;

// The click below is expected to return only once the information window has closed, so the
// picture is taken from a timer callback that runs while that window handles messages.
bool SaveServerInfo(winui::TWinMain& window, const fs::path& file) {
  bool saved = false;
  gWhileUp = [&] {
    HWND info = FindWindowW(L"ZelvarServerInfo", nullptr);
    // Not up yet: the next tick, about 100 ms later, looks again.
    if (info == nullptr || !IsWindowVisible(info)) return;
    gWhileUp = nullptr;
    saved = SaveWindow(info, file);
    PostMessageW(info, WM_COMMAND, IDCANCEL, 0);
  };
  // A timer without a window gets its id from SetTimer, and KillTimer needs that id. The callback
  // must be a plain function pointer, so its lambda captures nothing and goes through the global.
  const UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
    if (gWhileUp) gWhileUp();
  });
  // Two controls can open the window; the one now showing is clicked.
  HWND button = window.Control(IsWindowVisible(window.Control(TControl::ServerInfoOn)) ? TControl::ServerInfoOn
                                                                                       : TControl::ServerInfoOff);
  // Enabled by force, so the click does not depend on the state the scan left the button in.
  EnableWindow(button, TRUE);
  SendMessageW(button, BM_CLICK, 0, 0);
  KillTimer(nullptr, timer);
  return saved;
}

// Takes the size of the client area and adds the frame for the window's current styles. The
// adjusted rectangle starts at negative offsets, hence the differences for the outer size.
void Resize(HWND window, int clientWidth, int clientHeight) {
  RECT frame{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
  SetWindowPos(window, nullptr, 20, 20, frame.right - frame.left, frame.bottom - frame.top, SWP_NOZORDER);
  winui::PumpFor(100);
}

// At 96 dpi this saves the server information, the default size and the smallest size; at another
// dpi just the default size, scaled.
bool Render(const fs::path& work, const fs::path& client, std::uint16_t language, UINT dpi, const fs::path& out,
            const std::string& stem) {
  RRunContext context;
  context.Language = language;
  // The packages are read through it: the one beside the program, as the program's own
  // start-up takes it, else the system's.
  const std::string beside = ExecutableDir() + SevenZipLibraryName();
  context.SevenZipLibrary = FileExists(beside) ? beside : SystemSevenZipLibrary();
  RSettingsGlobals& s = context.Settings;
  // Replaces the whole settings object, so the two file names must be set after it.
  s = test::OfflineSettings();
  s.BackupFileName = (work / "Backup.zip").string();
  s.GameFileName = (client / "WorldOfTanks.exe").string();
  // The settings file is named after the language, so the Russian and English windows do not share
  // one; the log is common to both.
  winui::TWinMain window(context, {(work / ("Zelvar-" + std::to_string(language) + ".json")).string(),
                                   (work / "zelvar_debug.log").string()});
  // Thrown rather than returned as false, which ends the whole run instead of trying the remaining
  // windows.
  if (window.Handle() == nullptr) throw std::runtime_error("no window: Wine needs a display (DISPLAY)");
  window.PanelMinimumMs = 0;
  // Four windows are made in turn in this process, so closing one must not end message handling
  // for the next.
  window.QuitOnClose = false;
  if (dpi != 96) window.UseScale(dpi);
  window.Show();
  // The tree is read right after this, so the scan has to be complete when the command returns.
  window.Logic().Command(TControl::Scan);
  // One category open, so the picture shows how its files read.
  const TScanTree& nodes = window.Tree().Tree();
  for (const std::int32_t type : {ntInternalMods, ntModsFolder}) window.Tree().ExpandNode(nodes.NodeOf(type));
  bool saved = true;
  // substr(5) drops "main_", so "main_ru" gives server_info_ru.bmp; a stem has to start with those
  // five characters.
  if (dpi == 96) saved = SaveServerInfo(window, out / ("server_info_" + stem.substr(5) + ".bmp"));
  // MulDiv rounds to the nearest whole number: at 144 dpi, 445 by 665 becomes 668 by 998.
  Resize(window.Handle(), MulDiv(445, static_cast<int>(dpi), 96), MulDiv(665, static_cast<int>(dpi), 96));
  // SaveWindow stands left of && so that it runs even when an earlier picture failed.
  saved = SaveWindow(window.Handle(), out / (stem + ".bmp")) && saved;
  if (dpi == 96) {
    Resize(window.Handle(), window.MinimumClient().cx, window.MinimumClient().cy);
    saved = SaveWindow(window.Handle(), out / (stem + "_min.bmp")) && saved;
  }
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  tools::TToolOptions line("zelvar-render-winui", "usage: zelvar-render-winui <output-dir>\n");
  line.Word("output folder", outDir, true);
  if (!line.Parse(argc, argv)) return line.ExitCode();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  TSilentInterface ui;
  SetUserInterface(&ui);
  const fs::path out = fs::absolute(outDir);
  // The random suffix keeps runs apart, and MakeDemoClient needs a prefix folder that is new or
  // empty.
  const fs::path work = fs::temp_directory_path() / ("zelvar-render-" + std::to_string(std::random_device{}()));
  int code = 0;
  try {
    fs::create_directories(out);
    // Made once and scanned by all four renders.
    const demo::RDemoClient demo = demo::MakeDemoClient({work / "prefix", 0, 0, "demo"});
    for (const auto& [language, name] : {std::pair<std::uint16_t, const char*>{0, "main_ru"}, {1, "main_en"}}) {
      // A picture that cannot be saved sets the exit code and the loop goes on; an exception ends
      // it.
      if (!Render(work, demo.ClientDir, language, 96, out, name)) code = 1;
      if (!Render(work, demo.ClientDir, language, 144, out, std::string(name) + "_150")) code = 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelvar-render-winui: %s\n", e.what());
    code = 1;
  }
  std::error_code ignored;
  // With an error code passed, a file still in use neither throws here nor changes the exit code.
  fs::remove_all(work, ignored);
  // The interface is a local object, so the pointer to it is withdrawn before main returns.
  SetUserInterface(nullptr);
  return code;
}
