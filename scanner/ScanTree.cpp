#include "scanner/ScanTree.h"

#include "core/Format.h"
#include "core/Texts.h"

#include <algorithm>

namespace zelvar {
namespace {

constexpr RColor kRed{255, 0, 0};
constexpr RColor kBlue{0, 0, 255};
constexpr RColor kMaroon{128, 0, 0};
constexpr RColor kNavy{0, 0, 128};
constexpr RColor kPurple{128, 0, 128};
constexpr RColor kGreen{0, 128, 0};

bool IsCategory(std::int32_t type) { return CategoryOfNode(type) != nullptr; }

int AddNode(TScanTree& tree, int parent, std::int32_t type, std::string caption, TCheckState state) {
  TScanTreeNode node;
  node.Type = type;
  node.Caption = std::move(caption);
  node.State = state;
  node.Parent = parent;
  tree.Nodes.push_back(std::move(node));
  const int index = static_cast<int>(tree.Nodes.size()) - 1;
  if (parent >= 0) tree.Nodes[parent].Children.push_back(index);
  return index;
}

std::string FilesCaption(const std::string& label, std::int64_t count, std::int64_t size) {
  return label + " (" + std::to_string(count) + " files " + FormatSize(size) + ")";
}

// A file as a list shows it: below the category's folder when it lies there, whole otherwise
// (external mods come from anywhere).
std::string LeafCaption(const std::string& path, const std::string& folder) {
  if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
    return path.substr(folder.size());
  return path;
}

// The stored files to show as leaves, largest first (in the list's order where sizes tie),
// at most kMaxLeavesPerCategory: a cut list shows what takes the room.
std::vector<std::pair<std::string, std::int64_t>> LargestFiles(const TFilesList& files) {
  const std::vector<std::int64_t>& sizes = files.Sizes();
  std::vector<std::int32_t> order(static_cast<std::size_t>(files.Count()));
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
  const std::size_t shown = std::min<std::size_t>(order.size(), kMaxLeavesPerCategory);
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                    [&](std::int32_t a, std::int32_t b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
  order.resize(shown);
  // The paths of the chosen, read in one pass over the list.
  std::vector<std::int32_t> rank(sizes.size(), -1);
  for (std::size_t r = 0; r < order.size(); ++r)
    rank[static_cast<std::size_t>(order[r])] = static_cast<std::int32_t>(r);
  std::vector<std::pair<std::string, std::int64_t>> largest(shown);
  std::size_t index = 0, found = 0;
  for (auto path = files.begin(); found < shown && path != files.end(); ++path, ++index)
    if (const std::int32_t r = rank[index]; r >= 0) {
      largest[static_cast<std::size_t>(r)] = {*path, sizes[index]};
      ++found;
    }
  return largest;
}

void AddListCategory(TScanTree& tree, int parent, std::int32_t type, const RList& list, unsigned language) {
  const int node =
      AddNode(tree, parent, type, FilesCaption(list.Name, list.Files.Total(), list.Size) + CapNote(list, language),
              TCheckState::Unchecked);
  tree.Nodes[node].Size = list.Size;
  tree.Nodes[node].Label = list.Name;
  if (!list.ReadErrors.empty()) {
    tree.Nodes[node].ReadErrors = list.ReadErrors;
    tree.Nodes[node].Caption += Text(sIncompleteMark, language);
  }
  int leaves = 0;
  for (auto& [path, size] : LargestFiles(list.Files)) {
    std::string caption = LeafCaption(path, list.Folder);
    if (size >= 0) caption += " (" + FormatSize(size) + ")";
    const int leaf = AddNode(tree, node, ntLeaf, std::move(caption), TCheckState::None);
    tree.Nodes[leaf].Path = std::move(path);
    tree.Nodes[leaf].Size = std::max<std::int64_t>(size, 0);
    ++leaves;
  }
  if (const std::int64_t more = list.Files.Total() - leaves; more > 0)
    AddNode(tree, node, ntLeaf, TextWith(sMoreFiles, language, {std::to_string(more)}), TCheckState::None);
}

TCheckState StateFromChildren(const TScanTree& tree, const TScanTreeNode& node) {
  bool anyChecked = false;
  bool anyUnchecked = false;
  for (int child : node.Children) {
    switch (tree.Nodes[child].State) {
      case TCheckState::Partial: return TCheckState::Partial;
      case TCheckState::Checked: anyChecked = true; break;
      case TCheckState::Unchecked: anyUnchecked = true; break;
      case TCheckState::None: break;
    }
  }
  if (anyChecked && anyUnchecked) return TCheckState::Partial;
  return anyChecked ? TCheckState::Checked : TCheckState::Unchecked;
}

}  // namespace

bool RSettingsGlobals::*SelectionOf(std::int32_t type) {
  const RCategory* category = CategoryOfNode(type);
  return category != nullptr ? category->Selection : nullptr;
}

std::optional<TextId> HintOf(std::int32_t type) {
  static constexpr TextId kHints[] = {sNodeSummary,   sNodeModsFolders,  sNodeMods,   sNodeResMods,
                                      sNodePathsXml,  sNodeExternalMods, sNodeCache,  sNodeUpdates,
                                      sNodeTempFiles, sNodeScreenshots,  sNodeReplays};
  if (type < ntRoot || type > ntReplays) return std::nullopt;
  return kHints[type];
}

int TScanTree::NodeOf(std::int32_t type) const {
  if (type == ntLeaf) return -1;
  for (std::size_t i = 0; i < Nodes.size(); ++i)
    if (Nodes[i].Type == type) return static_cast<int>(i);
  return -1;
}

TCategorySet CheckedCategories(const TScanTree& tree) {
  TCategorySet set;
  for (const RCategory& c : kCategories)
    if (const int node = tree.NodeOf(c.NodeType); node >= 0 && tree.Nodes[node].State == TCheckState::Checked)
      set.Add(c.Id);
  return set;
}

std::int64_t TScanTree::TotalSize() const {
  std::int64_t total = 0;
  for (const TScanTreeNode& node : Nodes)
    if (IsCategory(node.Type)) total += node.Size;
  return total;
}

std::int64_t TScanTree::SelectedSize(const RSettingsGlobals& selections) const {
  std::int64_t selected = 0;
  for (const TScanTreeNode& node : Nodes)
    if (IsCategory(node.Type) && selections.*SelectionOf(node.Type)) selected += node.Size;
  return selected;
}

std::string TScanTree::RootCaption(const RSettingsGlobals& selections) const {
  return "Client " + VersionText + " (" + FormatSizePair(SelectedSize(selections), TotalSize()) + ")";
}

std::vector<int> TScanTree::Toggle(int node, RSettingsGlobals& selections) {
  if (node < 0 || node >= static_cast<int>(Nodes.size())) return {};
  const TCheckState state = Nodes[node].State;
  if (state == TCheckState::None) return {};
  return SetState(node, state == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked, selections);
}

std::vector<int> TScanTree::SetState(int node, TCheckState state, RSettingsGlobals& selections) {
  std::vector<int> changed;
  if (node < 0 || node >= static_cast<int>(Nodes.size())) return changed;
  if (Nodes[node].State == TCheckState::None) return changed;
  if (state != TCheckState::Checked && state != TCheckState::Unchecked) return changed;
  Change(node, state, selections, changed);
  Cascade(node, state, selections, changed);
  RecomputeAncestors(node, selections, changed);
  if (!Nodes.empty() && Nodes[0].Type == ntRoot) Nodes[0].Caption = RootCaption(selections);
  return changed;
}

void TScanTree::Cascade(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed) {
  // Like the check tree it stands for: a sibling list is walked from its first node and
  // ends at the first node without a check box (the file leaves).
  for (int child : Nodes[node].Children) {
    if (Nodes[child].State == TCheckState::None) break;
    Change(child, state, selections, changed);
    Cascade(child, state, selections, changed);
  }
}

void TScanTree::RecomputeAncestors(int node, RSettingsGlobals& selections, std::vector<int>& changed) {
  for (int parent = Nodes[node].Parent; parent >= 0; parent = Nodes[parent].Parent)
    Change(parent, StateFromChildren(*this, Nodes[parent]), selections, changed);
}

void TScanTree::Change(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed) {
  TScanTreeNode& target = Nodes[node];
  // Every category that takes a state writes its selection, changed or not, so that
  // building a tree and clicking one agree on the settings.
  if (bool RSettingsGlobals::*selection = SelectionOf(target.Type))
    selections.*selection = state == TCheckState::Checked;
  if (target.State == state) return;
  target.State = state;
  changed.push_back(node);
}

TScanTree BuildTree(const RMods& mods, const RWOTInfo& client, RSettingsGlobals& selections, unsigned language) {
  TScanTree tree;
  tree.VersionText = client.VersionText;
  const int root = AddNode(tree, -1, ntRoot, "", TCheckState::Unchecked);
  tree.Nodes[root].Expanded = true;

  const RList& modsList = mods.ModsFolder;
  const RList& resMods = mods.ResModsFolder;
  if (modsList.Found || resMods.Found) {
    std::int64_t count = 0;
    std::int64_t size = 0;
    for (const RList* list : {&modsList, &resMods}) {
      if (!list->Found) continue;
      count += list->Files.Total();
      size += list->Size;
    }
    const int group =
        AddNode(tree, root, ntInternalMods, FilesCaption("Internal mods", count, size), TCheckState::Unchecked);
    if (modsList.Found) AddListCategory(tree, group, ntModsFolder, modsList, language);
    if (resMods.Found) AddListCategory(tree, group, ntResModsFolder, resMods, language);
  }
  if (mods.ModifiedPathsXML.Found) {
    const RPathsXML& pathsXml = mods.ModifiedPathsXML;
    const int node =
        AddNode(tree, root, ntPathsXml, pathsXml.Name + " (" + std::to_string(pathsXml.Records.size()) + " records)",
                TCheckState::Unchecked);
    // Each record the repair takes out, by its line; an outside target is shown but never deleted.
    int leaves = 0;
    for (const RXMLRecord& record : pathsXml.Records) {
      if (leaves == kMaxLeavesPerCategory) break;
      ++leaves;
      const std::string line = "line " + std::to_string(record.Line + 1);
      const int leaf = AddNode(tree, node, ntLeaf,
                               record.Path + (record.Outside    ? " (" + line + ", outside the game's folders: kept)"
                                              : record.External ? " (" + line + ")"
                                                                : " (" + line + ", missing)"),
                               TCheckState::None);
      tree.Nodes[leaf].Path = record.Path;
    }
    if (const auto more = static_cast<std::int64_t>(pathsXml.Records.size()) - leaves; more > 0)
      AddNode(tree, node, ntLeaf, TextWith(sMoreFiles, language, {std::to_string(more)}), TCheckState::None);
  }
  for (const RCategory& category : kCategories) {
    if (category.List == nullptr || category.Id == Category::Mods || category.Id == Category::ResMods) continue;
    const RList& list = mods.*category.List;
    if (list.Found) AddListCategory(tree, root, category.NodeType, list, language);
  }

  for (std::size_t i = 0; i < tree.Nodes.size(); ++i) {
    const std::int32_t type = tree.Nodes[i].Type;
    if (!IsCategory(type)) continue;
    const TCheckState state = selections.*SelectionOf(type) ? TCheckState::Checked : TCheckState::Unchecked;
    tree.SetState(static_cast<int>(i), state, selections);
  }
  tree.Nodes[root].Caption = tree.RootCaption(selections);
  return tree;
}

TScanTree StatusTree(const std::string& text) {
  TScanTree tree;
  AddNode(tree, -1, ntLeaf, text, TCheckState::None);
  return tree;
}

RNodeLook NodeLook(const TScanTree& tree, int node, int clientState) {
  RNodeLook look;
  if (node < 0 || node >= static_cast<int>(tree.Nodes.size())) return look;
  if (clientState == 0) {
    look.Color = kRed;
    return look;
  }
  if (clientState == 2) {
    look.Color = kBlue;
    return look;
  }
  if (clientState != 1 && clientState != 3) return look;
  if (node == 0) {
    look.Bold = true;
    return look;
  }
  // A node exists only for a found category, so its type alone decides.
  switch (tree.Nodes[node].Type) {
    case ntInternalMods:
    case ntModsFolder:
    case ntResModsFolder:
    case ntPathsXml: look.Color = kMaroon; break;
    case ntExternalMods: look.Color = kNavy; break;
    case ntCache:
    case ntUpdates: look.Color = kPurple; break;
    case ntLogFiles:
    case ntScreenshots:
    case ntReplays: look.Color = kGreen; break;
    default: break;
  }
  return look;
}

std::string IncompleteHint(const TScanTreeNode& node, unsigned language) {
  if (node.ReadErrors.empty()) return {};
  constexpr std::size_t kShown = 10;
  std::string hint = Text(sIncompleteHint, language);
  for (std::size_t i = 0; i < node.ReadErrors.size() && i < kShown; ++i)
    hint += "\n" + node.ReadErrors[i].Path + ": " + node.ReadErrors[i].Error;
  if (node.ReadErrors.size() > kShown)
    hint += "\n" + TextWith(sMoreFiles, language, {std::to_string(node.ReadErrors.size() - kShown)});
  return hint;
}

std::string CapNote(const RList& list, unsigned language) {
  if (!list.Files.Capped()) return {};
  return TextWith(sListCapNote, language, {std::to_string(list.Files.Count())});
}

std::string CapWarning(const RList& list, unsigned language) {
  if (!list.Capped()) return {};
  return TextWith(sListCapWarning, language,
                  {list.Name, std::to_string(list.Files.Count()), std::to_string(list.Files.Total())});
}

}  // namespace zelvar
