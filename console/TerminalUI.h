// The console run's way of talking to the person: messages on standard error, questions
// asked on the terminal. Without a terminal every question is answered No.
#pragma once

#include <string>
#include <vector>

#include "core/UserInterface.h"

namespace zelvar {

class TTerminalUI final : public IUserInterface {
 public:
  // quietErrors: --no-error, which silences the run's own error messages only; language:
  // that of the prompts.
  TTerminalUI(bool quietErrors, unsigned language) : quietErrors_(quietErrors), language_(language) {}

  void ShowError(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void ShowWarning(const std::string& text) override;
  Answer Ask(const std::string& text, Buttons buttons) override;

  // The run's own errors and warnings go through here, so that --no-error silences them
  // and nothing else.
  void RunError(const std::string& text);
  // Questions that nobody could answer, for the report.
  const std::vector<std::string>& Unanswered() const { return unanswered_; }

 private:
  bool quietErrors_;
  unsigned language_;
  std::vector<std::string> unanswered_;
};

// Puts ui in force for a run; the default interface comes back at its end.
class TInterfaceScope {
 public:
  explicit TInterfaceScope(IUserInterface& ui) { SetUserInterface(&ui); }
  ~TInterfaceScope() { SetUserInterface(nullptr); }
  TInterfaceScope(const TInterfaceScope&) = delete;
  TInterfaceScope& operator=(const TInterfaceScope&) = delete;
};

}  // namespace zelvar
