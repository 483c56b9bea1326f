// A scripted answerer for the questions and boxes of the window's logic: what the window
// tests and the frontend's share.
#pragma once

#include "core/UserInterface.h"

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zelvar::test {

// Answers questions from a script (No when it runs out) and records every box.
class TScriptedInterface : public IUserInterface {
 public:
  struct RBox {
    std::string Kind;  // "error", "message", "question", "action" (a message with one more button)
    std::string Text;
    Buttons Choice = Buttons::YesNo;
    std::thread::id Thread;  // the thread that asked
  };

  TScriptedInterface() { SetUserInterface(this); }
  ~TScriptedInterface() override { SetUserInterface(nullptr); }

  void Answers(std::initializer_list<Answer> answers) {
    std::lock_guard lock(mutex_);
    script_.assign(answers.begin(), answers.end());
  }
  std::vector<RBox> Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
  }
  std::vector<RBox> Questions() const {
    std::vector<RBox> result;
    for (const RBox& b : Boxes())
      if (b.Kind == "question") result.push_back(b);
    return result;
  }
  std::vector<std::string> Errors() const {
    std::vector<std::string> result;
    for (const RBox& b : Boxes())
      if (b.Kind == "error") result.push_back(b.Text);
    return result;
  }

  void ShowError(const std::string& text) override { Record("error", text); }
  void ShowMessage(const std::string& text) override { Record("message", text); }
  Answer Ask(const std::string& text, Buttons buttons) override { return Next("question", text, buttons); }
  Answer AskError(const std::string& text) override { return Next("error question", text, Buttons::YesNo); }
  // An extra button is chosen only when named by ChooseAction (never "Open folder" in a
  // test: it would hand a folder to the desktop).
  void ChooseAction(const std::string& caption) {
    std::lock_guard lock(mutex_);
    chosenAction_ = caption;
  }
  bool ShowInfoWithAction(const std::string& text, const std::string& action) override {
    return ShowInfoWithActions(text, {action}) == 0;
  }
  int ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) override {
    std::string shown = text + "\n";
    for (const std::string& action : actions) shown += "[" + action + "]";
    Record("action", shown);
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < actions.size(); ++i)
      if (actions[i] == chosenAction_) return static_cast<int>(i);
    return -1;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> result;
    for (const RBox& b : Boxes())
      if (b.Kind == "message" || b.Kind == "action") result.push_back(b.Text);
    return result;
  }

 private:
  void Record(const char* kind, const std::string& text, Buttons buttons = Buttons::YesNo) {
    std::lock_guard lock(mutex_);
    boxes_.push_back({kind, text, buttons, std::this_thread::get_id()});
  }
  Answer Next(const char* kind, const std::string& text, Buttons buttons) {
    Record(kind, text, buttons);
    std::lock_guard lock(mutex_);
    if (script_.empty()) return Answer::No;
    const Answer a = script_.front();
    script_.pop_front();
    return a;
  }

  mutable std::mutex mutex_;
  std::deque<Answer> script_;
  std::string chosenAction_;
  std::vector<RBox> boxes_;
};

}  // namespace zelvar::test
