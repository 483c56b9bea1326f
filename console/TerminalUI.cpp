/*
 * Prints the console run's messages and asks its questions. Errors, warnings and prompts go to
 * standard error, and ShowMessage alone writes to standard output, so redirected output holds no
 * prompts. Ask loops until a line is a recognised answer or input ends, and it records a question
 * that found no terminal in unanswered_.
 */
#include "console/TerminalUI.h"

#include "core/AsciiCase.h"
#include "core/Texts.h"
#include "platform/Terminal.h"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace zelvar {
namespace {

// Message texts carry Windows line ends; a terminal wants plain ones.
std::string PlainLines(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Drops the CR of a CR LF pair; the LF follows in the next round. A lone CR becomes a line
    // feed, so "a\r\nb\rc" gives three lines.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i] == '\r' ? '\n' : text[i];
  }
  return out;
}

void ToStandardError(const std::string& text) { std::cerr << "zelvar: " << PlainLines(text) << std::endl; }

}  // namespace

void TTerminalUI::ShowError(const std::string& text) { ToStandardError(text); }
void TTerminalUI::ShowMessage(const std::string& text) { std::cout << PlainLines(text) << std::endl; }
void TTerminalUI::ShowWarning(const std::string& text) { ToStandardError(text); }

void TTerminalUI::RunError(const std::string& text) {
  if (!quietErrors_) ToStandardError(text);
}

Answer TTerminalUI::Ask(const std::string& text, Buttons buttons) {
  ToStandardError(text);
  if (!IsStandardInputTerminal()) {
    // Returning before any read keeps a piped or scheduled run from consuming input or waiting.
    // The answer is No even where Cancel is offered.
    unanswered_.push_back(text);
    std::cerr << Text(sNoOneToAnswer, language_);
    return Answer::No;
  }
  const bool cancel = buttons == Buttons::YesNoCancel;
  while (true) {
    std::cerr << Text(cancel ? sAnswerYesNoCancel : sAnswerYesNo, language_) << std::flush;
    std::string line;
    // When no line can be read, asking again would loop forever, so the mildest answer on offer is
    // taken.
    if (!ReadStandardInputLine(line)) return cancel ? Answer::Cancel : Answer::No;
    // Blanks go everywhere, not only at the ends, so " Y " becomes "y" after lowering.
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }), line.end());
    line = LowerAscii(line);
    if (line == "y" || line == "yes" || line == "\xD0\xB4" || line == "\xD0\xB4\xD0\xB0") return Answer::Yes;
    if (line == "n" || line == "no" || line == "\xD0\xBD" || line == "\xD0\xBD\xD0\xB5\xD1\x82") return Answer::No;
    if (cancel && (line == "c" || line == "cancel" || line == "\xD0\xBE")) return Answer::Cancel;
  }
}

}  // namespace zelvar
