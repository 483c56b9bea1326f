// The native main window over a demo client in a temporary folder, with every network
// feature off, the settings file, the log and the backup in that folder, and the task
// dialogs answered from a script through their own messages.
#pragma once

#include "context/RunContext.h"
#include "core/Language.h"
#include "platform/FsPath.h"
#include "tests/support/OfflineSettings.h"
#include "tests/support/SevenZipForTests.h"
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"
#include "winui/MainWindow.h"
#include "winui/MessagePump.h"
#include "winui/WinUserInterface.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvar::test {

namespace fs = std::filesystem;

inline std::wstring TextOfWindow(HWND window) {
  wchar_t text[4096] = {};
  GetWindowTextW(window, text, 4096);
  return text;
}

// A caption as read, without its mnemonic's mark.
inline std::wstring Unmarked(std::wstring text) {
  std::wstring plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'&' && i + 1 < text.size() && text[i + 1] != L'&') continue;
    if (text[i] == L'&') ++i;
    plain += text[i];
  }
  return plain;
}

class WinWindowTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    // Wine's desktop comes up with its first program: windows can be made once it is there.
    for (int i = 0; i < 100; ++i) {
      HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
      if (probe != nullptr) {
        DestroyWindow(probe);
        break;
      }
      Sleep(100);
    }
  }

  void SetUp() override {
    context_.SevenZipLibrary = SevenZipForTests();
    context_.Language = kEnglish;
    RSettingsGlobals& s = context_.Settings;
    s = test::OfflineSettings();
    s.BackupFileName = t_.Path("backups/Backup.zip");
    s.GameFileName = t_.Path("nowhere/WorldOfTanks.exe");
    ui_ = std::make_unique<winui::TWinUserInterface>();
    ui_->Shown = [this](HWND box, const winui::RShownBox& shown) {
      boxes_.push_back(shown);
      int button = IDOK;
      if (!answers_.empty()) {
        button = answers_.front()(shown);
        answers_.pop_front();
      } else if (shown.Kind == "question") {
        button = IDNO;  // nobody agreed to anything
      }
      PostMessageW(box, TDM_CLICK_BUTTON, static_cast<WPARAM>(button), 0);
    };
  }

  void TearDown() override {
    if (watchTimer_ != 0) KillTimer(nullptr, watchTimer_);
    watch_ = nullptr;
    window_.reset();
    ui_.reset();
  }

  // The demo client, made on first use in folder below the temporary one.
  const demo::RDemoClient& Demo(std::int64_t bulkFiles = 0, const std::string& folder = "prefix") {
    if (!demo_)
      demo_ =
          std::make_unique<demo::RDemoClient>(demo::MakeDemoClient({FsPath(t_.Path(folder)), bulkFiles, 0, "demo"}));
    return *demo_;
  }
  std::string ClientExe() { return Utf8Path(Demo().ClientDir / "WorldOfTanks.exe"); }

  // The window, shown; nullptr (and the test skipped) where no display can show one.
  winui::TWinMain* Open() {
    window_ = std::make_unique<winui::TWinMain>(
        context_, winui::RWinMainOptions{t_.Path("Zelvar.json"), t_.Path("zelvar_debug.log")});
    if (window_->Handle() == nullptr) return nullptr;
    ui_->Owner = window_->Handle();
    window_->PanelMinimumMs = 0;
    window_->QuitOnClose = false;
    window_->OpenAddress = [this](const std::string& target) {
      opened_.push_back(target);
      return true;
    };
    window_->Show();
    return window_.get();
  }
  // The window scanning the demo client as the Scan button does.
  winui::TWinMain* OpenScanned() {
    context_.Settings.GameFileName = ClientExe();
    winui::TWinMain* w = Open();
    if (w == nullptr) return nullptr;
    Click(TControl::Scan);
    EXPECT_EQ(w->State().ClientState, csFound);
    return w;
  }
  // Runs watch every 20 ms on the window's thread, also within the window's own loops.
  void Watch(std::function<void()> watch) {
    watch_ = std::move(watch);
    watchTimer_ = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) {
      if (watch_) watch_();
    });
  }

  HWND Control(TControl control) const { return window_->Control(control); }
  // A click as the user's: the button's own message, answered by its window.
  void Click(TControl control) { SendMessageW(Control(control), BM_CLICK, 0, 0); }
  // The next box gets this button (its extra buttons by their captions).
  void Answer(int button) {
    answers_.push_back([button](const winui::RShownBox&) { return button; });
  }
  void AnswerWith(const std::string& extra) {
    answers_.push_back([extra](const winui::RShownBox& shown) {
      for (std::size_t i = 0; i < shown.Extras.size(); ++i)
        if (shown.Extras[i] == extra) return 100 + static_cast<int>(i);
      return static_cast<int>(IDOK);
    });
  }
  // Pumps the window's messages until done holds or ms passed.
  bool PumpUntil(const std::function<bool()>& done, int ms = 20000) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(ms);
    winui::PumpUntil([&] { return done() || GetTickCount64() > end; });
    return done();
  }

  TempTree t_;
  RRunContext context_;
  std::unique_ptr<winui::TWinUserInterface> ui_;
  std::unique_ptr<demo::RDemoClient> demo_;
  std::unique_ptr<winui::TWinMain> window_;
  std::deque<std::function<int(const winui::RShownBox&)>> answers_;
  std::vector<winui::RShownBox> boxes_;
  std::vector<std::string> opened_;
  static inline std::function<void()> watch_;
  UINT_PTR watchTimer_ = 0;
};

// Without a display Wine makes no windows: skipped by hand, failed in CI, whose run starts one.
#define ZELVAR_SKIP_WITHOUT(w)                                                                \
  if (w == nullptr) {                                                                         \
    if (std::getenv("CI") != nullptr) FAIL() << "no display for windows: DISPLAY is not set"; \
    GTEST_SKIP() << "no display for windows (Xvfb, as in CI)";                                \
  }

}  // namespace zelvar::test
