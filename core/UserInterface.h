// How the logic talks to the person: message boxes in the window, lines on a terminal
// in the console run, a scripted answerer in tests. The logic never draws anything itself.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

enum class Answer { Yes, No, Cancel };
enum class Buttons { YesNo, YesNoCancel };

class IUserInterface {
 public:
  virtual ~IUserInterface() = default;
  // An error message (the error icon, caption "Zelvar").
  virtual void ShowError(const std::string& text) = 0;
  // A plain message without an icon (the command-line reader's parse error).
  virtual void ShowMessage(const std::string& text) = 0;
  // An information message (the information icon).
  virtual void ShowInfo(const std::string& text) { ShowMessage(text); }
  // A question with the question icon.
  virtual Answer Ask(const std::string& text, Buttons buttons) = 0;
  // A Yes/No question with the error icon (the error handler's report).
  virtual Answer AskError(const std::string& text) { return Ask(text, Buttons::YesNo); }
  // A warning (the warning icon, OK) and a question that warns (the warning icon).
  virtual void ShowWarning(const std::string& text) { ShowMessage(text); }
  virtual Answer AskWarning(const std::string& text, Buttons buttons) { return Ask(text, buttons); }
  // An information message with one more button besides OK (say "Open folder"); true when
  // the person chose that button.
  virtual bool ShowInfoWithAction(const std::string& text, const std::string& /*action*/) {
    ShowInfo(text);
    return false;
  }
  // The same with several such buttons; the index of the one chosen, or -1 for OK.
  virtual int ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) {
    if (actions.size() == 1) return ShowInfoWithAction(text, actions[0]) ? 0 : -1;
    ShowInfo(text);
    return -1;
  }
};

// The interface in force; a process starts with one that writes to standard error and
// answers every question with No (so nothing is done that nobody agreed to).
// Asked from the thread that runs the window or the console run only: work on another
// thread reports through its job control and its result, and what it would say is said
// once it is back (the window's tests check that every question came from their thread).
IUserInterface& UI();
// Installs another interface (not owned); nullptr restores the default.
void SetUserInterface(IUserInterface* ui);

}  // namespace zelvar
