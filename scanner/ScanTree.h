// The components tree: a plain model of what the last scan found, with three-state check
// boxes that cascade and write the component selections. The window only draws it and
// forwards clicks; the console prints it.
#pragma once

#include "client/WOTInfo.h"
#include "core/Texts.h"
#include "scanner/Categories.h"
#include "scanner/ModInventory.h"
#include "scanner/ScanResult.h"
#include "settings/Globals.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zelvar {

// The values are the state image indexes the check images are drawn with.
enum class TCheckState : std::int32_t { None = 0, Unchecked = 1, Checked = 2, Partial = 3 };

struct RColor {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const RColor&, const RColor&) = default;
};

// How a node is drawn: no colour means the tree's own font colour.
struct RNodeLook {
  std::optional<RColor> Color;
  bool Bold = false;
  friend bool operator==(const RNodeLook&, const RNodeLook&) = default;
};

struct TScanTreeNode {
  std::int32_t Type = ntLeaf;  // NodeType; a plain status node is ntLeaf too
  std::string Caption;
  TCheckState State = TCheckState::None;
  bool Expanded = false;
  int Parent = -1;  // index into TScanTree::Nodes; -1 at the top level
  std::vector<int> Children;
  // Category nodes only: the bytes of the category, so the root caption can be
  // recomputed without the scan result, and its name without the counts.
  std::int64_t Size = 0;
  std::string Label;
  // File leaves only: the full path (the caption is the path below the category's folder).
  std::string Path;
  // Category nodes only: folders that could not be read, so the counts are incomplete
  // (the caption then says so).
  TReadErrors ReadErrors;
  // Package leaves only: the package as the inventory lists it (a disabled one is drawn
  // greyed; its hint shows id, version, description and file).
  std::optional<RModPackage> Package;
  // Stale version folder nodes only: the folder, which a deletion removes whole.
  std::optional<RStaleVersionFolder> StaleFolder;
  // A node with check boxes and file leaves below: whether the files go with it, as its own
  // last check (or its parent's) said. Checking every box below does not check the files, so
  // the node is then only partly checked and is not deleted whole.
  bool LeavesChecked = false;
};

// Nodes live in one vector and refer to each other by index; node 0, when present, is the
// tree's first node (the root of a scan tree, or a status node).
class TScanTree {
 public:
  std::vector<TScanTreeNode> Nodes;
  std::string VersionText;  // of the scanned client, for the root caption

  bool Empty() const { return Nodes.empty(); }
  // The node of a category or group type, or -1 when the tree has none.
  int NodeOf(std::int32_t type) const;

  // A user's toggle: a checked node becomes unchecked, any other node with a check box
  // checked; a node without one is left alone. Returns the nodes whose state changed.
  std::vector<int> Toggle(int node, RSettingsGlobals& selections);
  // Sets a node's state with the cascade: descendants take it, ancestors are recomputed
  // from their children, each changed category writes its selection, and the root caption
  // follows. Returns the nodes whose state changed.
  std::vector<int> SetState(int node, TCheckState state, RSettingsGlobals& selections);

  // Sum of the category sizes, and of what is checked: the categories whose selection is
  // on and the stale folders and packages checked in the others.
  std::int64_t TotalSize() const;
  std::int64_t SelectedSize(const RSettingsGlobals& selections) const;
  // "Client <version> (<selected>/<total>)".
  std::string RootCaption(const RSettingsGlobals& selections) const;

 private:
  void Cascade(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed);
  void Change(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed);
  void RecomputeAncestors(int node, RSettingsGlobals& selections, std::vector<int>& changed);
};

// At most this many file leaves per category; a category with more files gets a
// "… and N more" leaf after them.
inline constexpr int kMaxLeavesPerCategory = 500;

// The tree of a scan that found components: the root, the internal-mods group and the
// found categories with their largest files, check states from the selections. With the
// mods inventory, "mods"-folder shows the packages (each with its check box) in place of
// their files, and each stale version folder of mods/ and res_mods/ is a node of its own
// under its category, holding its packages and files; these start as their category is.
// The notes in the captions in language (0 Russian, 1 English).
TScanTree BuildTree(const RMods& mods, const RModInventory& inventory, const RWOTInfo& client,
                    RSettingsGlobals& selections, unsigned language);
// Without an inventory: every file of mods/ a leaf.
TScanTree BuildTree(const RMods& mods, const RWOTInfo& client, RSettingsGlobals& selections, unsigned language);
// The tree of a scan that found nothing or failed: one plain node without a check box.
TScanTree StatusTree(const std::string& text);

// The categories whose node exists and is checked; a partly checked node does not count.
// What the window deletes, and (of the archivable ones) what it backs up.
TCategorySet CheckedCategories(const TScanTree& tree);

// What is checked below the categories that are not wholly checked, deleted besides
// CheckedCategories: the stale version folders (whole), and the packages outside them.
struct RCheckedModParts {
  std::vector<std::string> Folders;
  std::vector<std::string> Files;
  bool Empty() const { return Folders.empty() && Files.empty(); }
};
RCheckedModParts CheckedModParts(const TScanTree& tree);

// For a list the cap cut: what its tree caption adds, and the warning for the user; empty
// for a whole list.
std::string CapNote(const RList& list, unsigned language);
std::string CapWarning(const RList& list, unsigned language);

// The selection setting of a category node type, or nullptr for any other type.
bool RSettingsGlobals::*SelectionOf(std::int32_t type);

// The text that explains a node of this type when the mouse rests on it; none for file
// leaves and status nodes.
std::optional<TextId> HintOf(std::int32_t type);

// For a node with read errors: that its counts are incomplete, and the first folders that
// could not be read with the reasons, one a line. Empty for a complete node.
std::string IncompleteHint(const TScanTreeNode& node, unsigned language);

// The colour and weight of a node by the window's client state (0 no usable client,
// 1 known but not scanned, 2 nothing found, 3 components found): a disabled package is
// greyed, one with a problem orange. Focus drawing is the window's own.
RNodeLook NodeLook(const TScanTree& tree, int node, int clientState);

}  // namespace zelvar
