/*
 * Checks how WrapHint folds a hint to a width with a line break chosen by the caller. The first
 * test compares exact results for small cases; the second measures each line of a long hint.
 */
#include "frontend/HintText.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

struct RWrapCase {
  const char* Text;
  std::size_t Width;
  const char* Wrapped;
};

TEST(WrapHint, FoldsAtBlanksAndHyphensCountingCharactersNotBytes) {
  // "one two" fills width 7 exactly, and at width 8 the blank behind it goes with the break. A
  // word longer than the width stays whole.
  const RWrapCase cases[] = {
      {"short", 60, "short"},
      {"one two three", 7, "one two|three"},
      {"one two three", 8, "one two|three"},
      {"well-known words", 6, "well-|known|words"},
      {"tab\tsplits", 5, "tab|splits"},
      {"averyveryverylongword stays", 6, "averyveryverylongword|stays"},
      // Russian letters take two bytes each but count once.
      {"Удалить выбранные файлы", 17, "Удалить выбранные|файлы"},
      {"line\r\nbreaks stay", 60, "line|breaks stay"},
  };
  for (const RWrapCase& c : cases) EXPECT_EQ(WrapHint(c.Text, c.Width, "|"), c.Wrapped) << c.Text << " / " << c.Width;
}

TEST(WrapHint, NoLineOfALongHintExceedsTheWidth) {
  const std::string text =
      "Scan the client folder for mods, caches, logs and other files that are not part of the game; "
      "the result is shown as a tree of components with their sizes.";
  const std::string wrapped = WrapHint(text, 60, "\n");
  std::size_t start = 0;
  int lines = 0;
  while (start <= wrapped.size()) {
    // The last line has no break after it, so npos is cut to the text's end; start then passes the
    // size and the loop ends.
    const std::size_t end = std::min(wrapped.find('\n', start), wrapped.size());
    EXPECT_LE(end - start, 60u);
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace zelvar
