// The questions and messages of the logic as task dialogs captioned "Zelvar": the error,
// warning, information and question icons, Yes/No(/Cancel), and the summary's extra
// buttons ("Open folder", "Restore…") beside OK. Calls from other threads are carried to
// the window's thread and wait there for the answer.
#pragma once

#include "core/UserInterface.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zelvar::winui {

struct RShownBox {
  std::string Kind;  // "error", "warning", "info", "message", "question"
  std::string Text;
  std::vector<int> Buttons;         // IDYES, IDNO, IDCANCEL, IDOK, and 100 + n for the n-th extra button
  std::vector<std::string> Extras;  // the extra buttons' captions
};

class TWinUserInterface : public IUserInterface {
 public:
  // Made on the window's thread; installs itself as UI() until it goes.
  TWinUserInterface();
  ~TWinUserInterface() override;
  TWinUserInterface(const TWinUserInterface&) = delete;
  TWinUserInterface& operator=(const TWinUserInterface&) = delete;

  // The window the boxes are modal to (none: they stand alone).
  HWND Owner = nullptr;
  // Told each box as it comes up (tests answer it through its own messages).
  std::function<void(HWND box, const RShownBox& shown)> Shown;

  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  Answer AskError(const std::string& text) override;
  Answer AskWarning(const std::string& text, Buttons buttons) override;
  bool ShowInfoWithAction(const std::string& text, const std::string& action) override;
  int ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) override;

 private:
  int Box(const std::string& kind, const std::string& text, int commonButtons,
          const std::vector<std::string>& extras = {});
  int BoxHere(const std::string& kind, const std::string& text, int commonButtons,
              const std::vector<std::string>& extras);
  static LRESULT CALLBACK Relay(HWND, UINT, WPARAM, LPARAM);

  DWORD thread_ = 0;
  HWND relay_ = nullptr;  // carries calls of other threads to this one
};

}  // namespace zelvar::winui
