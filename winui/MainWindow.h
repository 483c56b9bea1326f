// The main window on Windows: the frontend's state drawn with the common controls, and
// each control's click, the tree's toggles, a dropped file and the timers sent back as
// commands. It decides nothing itself.
#pragma once

#include "frontend/RestoreLogic.h"
#include "frontend/WindowLogic.h"
#include "winui/ComponentsTree.h"
#include "winui/Fonts.h"
#include "winui/Hints.h"
#include "winui/SpaceBar.h"

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zelvar::winui {

class TProgressPanel;

struct RWinMainOptions {
  std::string SettingsFile;  // empty: the settings file's default place
  std::string LogFile;       // empty: the debug log's place on this machine
};

// The id of a control's window: its TControl's number after this; the tree's own below.
inline constexpr int kFirstControlId = 1000;
inline constexpr int kTreeId = 900;
inline int IdOf(TControl control) { return kFirstControlId + static_cast<int>(control); }

class TWinMain : private IWindowView {
 public:
  // The context is the run's and outlives the window.
  explicit TWinMain(RRunContext& context, RWinMainOptions options = {});
  ~TWinMain() override;
  TWinMain(const TWinMain&) = delete;
  TWinMain& operator=(const TWinMain&) = delete;

  HWND Handle() const { return window_; }
  // Shows the window where it was kept and starts its timers.
  void Show(int how = SW_SHOWNORMAL);
  TWindowLogic& Logic() { return logic_; }
  const RWindowState& State() const { return logic_.State(); }
  TComponentsTree& Tree() { return tree_; }
  const TSpaceBar& SpaceBar() const { return spaceBar_; }
  HWND Control(TControl control) const { return GetDlgItem(window_, IdOf(control)); }
  // The hint a control shows now.
  std::wstring HintOf(HWND control) const;
  // The smallest client area the layout needs in the present language, in pixels.
  SIZE MinimumClient() const { return minimum_; }
  UINT Scale() const { return dpi_; }
  // Lays the window out at this scale instead of its monitor's (a picture at 150 %).
  void UseScale(UINT dpi);

  // Seams for tests: the file dialog, the desktop's opener, the program starter, the menus.
  std::function<std::optional<std::string>(const RFileQuestion&)> AskFileSeam;
  std::function<bool(const std::string&)> OpenAddress;
  std::function<bool(const std::string& exe, const std::string& winePrefix)> StartGameProgram;
  // The item a popup menu is answered with (0: none), instead of the menu on the screen.
  std::function<UINT(HMENU menu)> ChooseFromMenu;
  // What carries out a restore (a test's stand-in around the real one).
  TRestoreLogic::TRestoreRunner RestoreRunner = RestoreBackup;
  // Told each restore window as it comes up.
  std::function<void(HWND window, const TRestoreLogic& logic)> RestoreSeen;
  // How long a panel stays up at least, so that quick work is seen.
  int PanelMinimumMs = 500;
  // Closing ends the message loop (a test's window only hides).
  bool QuitOnClose = true;
  bool Closed() const { return closed_; }

 private:
  struct RShown;
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);
  void CreateControls();
  void ApplyScale(UINT dpi);
  void Layout();
  SIZE Arrange(int width, int height, bool move);
  void OnCommand(int id, int code, HWND from);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  void OnDrop(HDROP drop);
  void OpenSettingsMenu(HWND anchor);
  void OpenFolderMenu(HWND anchor);
  void OpenRegionMenu(HWND anchor, TControl download);
  UINT Popup(HMENU menu, HWND anchor);
  UINT PopupAt(HMENU menu, POINT at);
  // The tree's context menu of a node at a point of the screen (none for a node without one).
  void OpenNodeMenu(int node, POINT at);
  void OnContextMenu(HWND from, LPARAM at);
  void KeepPlace();
  void RestorePlace();
  void ApplyCaptions(const RWindowState& state);
  void OpenServerInfo();
  // "Restore from backup…": an archive asked for, its restore window, a new scan when
  // anything came back.
  void RestoreChosenBackup();

  // What the logic asks of the window.
  void Draw(const RWindowState& state) override;
  std::optional<std::string> AskFile(const RFileQuestion& question) override;
  void RunOffWindowThread(const std::function<void()>& work) override;
  void BeginScan(const TJobControl& job) override;
  void EndScan() override;
  void RunJob(TJobControl& job, const std::function<bool()>& work) override;
  void OpenRestore(const std::string& archive) override;
  bool HandToDesktop(const std::string& target) override;
  bool LaunchProgram(const std::string& exe, const std::string& winePrefix) override;
  void ShowScanJob(const RJobSnapshot& job);

  RWinMainOptions options_;
  HWND window_ = nullptr;
  TWindowLogic logic_;
  TFonts fonts_;
  THints hints_;      // the controls': five seconds
  THints treeHints_;  // the nodes': while the pointer rests
  TComponentsTree tree_;
  TSpaceBar spaceBar_;
  UINT dpi_ = 96;
  bool scaleForced_ = false;
  SIZE minimum_{300, 400};
  std::uint64_t treeRevision_ = ~0ULL;
  std::uint64_t checksRevision_ = ~0ULL;
  std::pair<std::uint64_t, std::uint64_t> spaceRevision_{~0ULL, ~0ULL};
  std::map<TControl, std::wstring> captions_;  // as drawn, before their mnemonics
  std::map<TControl, bool> visible_;
  std::string title_;
  bool startTimer_ = false;
  bool closed_ = false;
  RWindowPlace keptPlace_;

  std::unique_ptr<TProgressPanel> scanPanel_;
  std::unique_ptr<TProgressPanel> loadPanel_;
};

}  // namespace zelvar::winui
