/*
 * Joins the parts that have something to say into one caption, always in the order server, safe
 * mode, mod warnings; the hint gets each warning folded, starting on a line of its own. With
 * nothing to tell, both strings stay empty.
 */
#include "frontend/StatusLine.h"

#include "core/Texts.h"
#include "frontend/HintText.h"

namespace zelvar {

RStatusLine StatusLineOf(const std::string& serverLine, const RModInventory& inventory, unsigned language) {
  RStatusLine line;
  const auto add = [&line](const std::string& part) { line.Caption += (line.Caption.empty() ? "" : " · ") + part; };
  if (!serverLine.empty()) add(serverLine);
  if (inventory.SafeModeFiles > 0) add(TextWith(sSafeModeLine, language, {std::to_string(inventory.SafeModeFiles)}));
  if (!inventory.Warnings.empty()) {
    add(TextWith(sModWarningsLine, language, {std::to_string(inventory.Warnings.size())}));
    for (const std::string& warning : inventory.Warnings)
      line.Hint += (line.Hint.empty() ? "" : "\n") + WrapHint(warning);
  }
  return line;
}

}  // namespace zelvar
