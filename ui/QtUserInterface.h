// Message boxes of the window application: QMessageBox captioned "Zelvar". Callable from
// any thread: a worker's question waits for the answer given on the window's thread.
#pragma once

#include "core/UserInterface.h"

namespace zelvar {

class TQtUserInterface : public IUserInterface {
 public:
  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ShowInfo(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;
  Answer AskError(const std::string& text) override;
  Answer AskWarning(const std::string& text, Buttons buttons) override;
  bool ShowInfoWithAction(const std::string& text, const std::string& action) override;
  int ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) override;
};

}  // namespace zelvar
