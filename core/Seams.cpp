/*
 * Keeps the user interface and the statistics sender in force as two plain pointers. They start at
 * built-in defaults, so UI() and Statistics() have an object to return before anything is
 * installed. The setters take no ownership: an installed object must outlive its use, or be taken
 * out first by passing null, which brings the default back.
 */
#include "core/Statistics.h"
#include "core/UserInterface.h"

#include <iostream>

namespace zelvar {
namespace {

class StandardErrorUI final : public IUserInterface {
 public:
  void ShowError(const std::string& text) override { std::cerr << "Zelvar: " << text << '\n'; }
  void ShowMessage(const std::string& text) override { std::cout << text << '\n'; }
  // Returns at once without reading any input, so a run with no one at the terminal does not wait
  // here, whichever buttons were offered.
  Answer Ask(const std::string& text, Buttons) override {
    std::cerr << "Zelvar: " << text << "\nZelvar: no one to answer, taking No\n";
    return Answer::No;
  }
};

class SilentSender final : public IStatisticsSender {
 public:
  void SendEvent(const std::string&, const std::string&, const std::string&, std::int32_t) override {}
  void SendScreenView(const std::string&) override {}
  void SendTiming(const std::string&, const std::string&, std::uint32_t, const std::string&) override {}
};

StandardErrorUI gDefaultUI;
IUserInterface* gUI = &gDefaultUI;
SilentSender gSilentSender;
IStatisticsSender* gSender = &gSilentSender;

}  // namespace

IUserInterface& UI() { return *gUI; }
void SetUserInterface(IUserInterface* ui) { gUI = ui ? ui : &gDefaultUI; }
IStatisticsSender& Statistics() { return *gSender; }
void SetStatisticsSender(IStatisticsSender* sender) { gSender = sender ? sender : &gSilentSender; }

}  // namespace zelvar
