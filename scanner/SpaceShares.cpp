/*
 * Derives each category's part of the client's space from the tree, once as records and once as a
 * console line built from those records.
 */
#include "scanner/SpaceShares.h"

#include "core/Format.h"

namespace zelvar {

std::vector<RSpaceShare> SpaceShares(const TScanTree& tree, const RSettingsGlobals& selections) {
  std::vector<RSpaceShare> shares;
  for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
    const TScanTreeNode& node = tree.Nodes[i];
    bool RSettingsGlobals::*selection = SelectionOf(node.Type);
    // paths.xml is a selection without bytes; groups hold no bytes of their own.
    if (selection == nullptr || node.Size <= 0) continue;
    RSpaceShare share;
    share.Type = node.Type;
    share.Node = static_cast<int>(i);
    share.Label = node.Label;
    // State 3, components found, is passed as a constant because only there do categories have
    // their own colours.
    share.Color = NodeLook(tree, share.Node, 3).Color.value_or(RColor{});
    share.Size = node.Size;
    share.Checked = selections.*selection;
    shares.push_back(std::move(share));
  }
  return shares;
}

int PercentOf(std::int64_t part, std::int64_t whole) {
  if (whole <= 0 || part <= 0) return 0;
  // Adding half the whole rounds to nearest: 1 of 8 is (100 + 4) / 8 = 13. Long double keeps part
  // * 100 from overflowing 64 bits. Shares are rounded one by one, so three equal ones show 33%
  // each and sum to 99.
  return static_cast<int>((static_cast<long double>(part) * 100 + whole / 2.0L) / whole);
}

std::string SpaceSharesLine(const TScanTree& tree, const RSettingsGlobals& selections) {
  const std::vector<RSpaceShare> shares = SpaceShares(tree, selections);
  if (shares.empty()) return {};
  const std::int64_t total = tree.TotalSize();
  std::string line = "Space:";
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const RSpaceShare& s = shares[i];
    line += i == 0 ? " " : ", ";
    line += s.Checked ? "[x] " : "[ ] ";
    line += s.Label + " " + std::to_string(PercentOf(s.Size, total)) + "%";
  }
  return line + " (" + FormatSizePair(tree.SelectedSize(selections), total) + ")";
}

}  // namespace zelvar
