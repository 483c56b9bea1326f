/*
 * Redraws one line of standard error by going back to its start with a carriage return, and
 * remembers in width_ how many columns are filled so that they can be blanked.
 */
#include "console/ProgressLine.h"

#include "platform/Terminal.h"

#include <iostream>

namespace zelvar {
namespace {

// The terminal columns a line takes: one per character, not per byte of its UTF-8.
std::size_t ColumnsOf(const std::string& text) {
  std::size_t columns = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "да" is four bytes but
  // two columns.
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return columns;
}

}  // namespace

TProgressLine::TProgressLine(bool enabled) : shown_(enabled && IsStandardErrorTerminal()) {}

TProgressLine::~TProgressLine() { Done(); }

void TProgressLine::Draw(const std::string& line) {
  if (!shown_) return;
  std::string padded = line;
  const std::size_t columns = ColumnsOf(line);
  // A 6-column line after a 10-column one gets four blanks, which cover the old tail.
  if (columns < width_) padded.append(width_ - columns, ' ');
  width_ = columns;
  std::cerr << '\r' << padded << std::flush;
}

void TProgressLine::Step(const std::string& text) {
  step_ = text;
  Draw(text);
}

void TProgressLine::Percent(std::uint64_t done, std::uint64_t total) {
  auto now = std::chrono::steady_clock::now();
  // The last call, with done at total, is drawn even within the 200 ms.
  if (now - lastDraw_ < std::chrono::milliseconds(200) && done < total) return;
  lastDraw_ = now;
  const unsigned percent = total == 0 ? 100u : static_cast<unsigned>(done * 100 / total);
  Draw(step_ + std::to_string(percent) + "%");
}

void TProgressLine::Done() {
  if (shown_ && width_ > 0) std::cerr << '\r' << std::string(width_, ' ') << '\r' << std::flush;
  // With the width at zero, a repeated Done prints nothing.
  width_ = 0;
}

}  // namespace zelvar
