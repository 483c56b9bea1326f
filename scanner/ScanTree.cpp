#include "scanner/ScanTree.h"

#include "core/FolderPath.h"
#include "core/Format.h"
#include "core/Texts.h"
#include "platform/CaseFold.h"
#include "platform/Paths.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace zelvar {
namespace {

constexpr RColor kRed{255, 0, 0};
constexpr RColor kBlue{0, 0, 255};
constexpr RColor kMaroon{128, 0, 0};
constexpr RColor kNavy{0, 0, 128};
constexpr RColor kPurple{128, 0, 128};
constexpr RColor kGreen{0, 128, 0};
// A package the game does not load (disabled) is greyed; one it may not load right (no
// meta.xml, compressed, unreadable) stands out in orange.
constexpr RColor kGrey{128, 128, 128};
constexpr RColor kWarning{204, 102, 0};

bool IsCategory(std::int32_t type) { return CategoryOfNode(type) != nullptr; }

// Links both ways, setting the child's Parent and appending to the parent's Children. It returns
// an index because push_back may move the whole vector, which would leave a reference to an
// earlier node dangling.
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
  // The folder must end with its separator: "C:/g/mods/" turns "C:/g/mods/a/b.zip" into "a/b.zip".
  // The path must be strictly longer, so a caption cut this way is never empty. The comparison is
  // case-sensitive, and a mismatch shows the whole path.
  if (!folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
    return path.substr(folder.size());
  return path;
}

// A listed file's leaf group (see TModsLayout), or -1 for a file shown as a node of its own.
using TGroupOf = std::function<int(const std::string& path)>;

struct RGroupFiles {
  std::vector<std::pair<std::string, std::int64_t>> Shown;
};

// The stored files to show as leaves in each of room.size() groups, largest first (in the
// list's order where sizes tie), at most room[g] of group g: a cut list shows what takes the
// room. Without groupOf every file is in group 0.
std::vector<RGroupFiles> LargestFiles(const TFilesList& files, const std::vector<std::size_t>& room,
                                      const TGroupOf& groupOf) {
  const std::vector<std::int64_t>& sizes = files.Sizes();
  const auto count = static_cast<std::size_t>(files.Count());
  std::vector<std::vector<std::int32_t>> order(room.size());
  if (groupOf) {
    std::size_t index = 0;
    for (auto path = files.begin(); path != files.end(); ++path, ++index)
      if (const int group = groupOf(*path); group >= 0)
        order[static_cast<std::size_t>(group)].push_back(static_cast<std::int32_t>(index));
  } else {
    order[0].resize(count);
    for (std::size_t i = 0; i < count; ++i) order[0][i] = static_cast<std::int32_t>(i);
  }
  // Where each chosen file goes: its group and its rank there.
  std::vector<std::int32_t> slotGroup(count, -1), slotRank(count, 0);
  std::vector<RGroupFiles> groups(room.size());
  std::size_t chosen = 0;
  for (std::size_t g = 0; g < room.size(); ++g) {
    std::vector<std::int32_t>& members = order[g];
    const std::size_t shown = std::min(members.size(), room[g]);
    std::partial_sort(
        members.begin(), members.begin() + static_cast<std::ptrdiff_t>(shown), members.end(),
        [&](std::int32_t a, std::int32_t b) { return sizes[a] != sizes[b] ? sizes[a] > sizes[b] : a < b; });
    for (std::size_t r = 0; r < shown; ++r) {
      slotGroup[static_cast<std::size_t>(members[r])] = static_cast<std::int32_t>(g);
      slotRank[static_cast<std::size_t>(members[r])] = static_cast<std::int32_t>(r);
    }
    groups[g].Shown.resize(shown);
    chosen += shown;
  }
  // The paths of the chosen, read in one pass over the list.
  std::size_t index = 0, found = 0;
  for (auto path = files.begin(); found < chosen && path != files.end(); ++path, ++index)
    if (const std::int32_t g = slotGroup[index]; g >= 0) {
      groups[static_cast<std::size_t>(g)].Shown[static_cast<std::size_t>(slotRank[index])] = {*path, sizes[index]};
      ++found;
    }
  return groups;
}

// What the mods inventory makes of a category: each stale version folder of its tree is a
// group node of its own, and the packages are nodes with their own check boxes rather than
// file leaves. Group i < Own() is a stale folder, group Own() the category itself.
struct TModsLayout {
  std::vector<const RStaleVersionFolder*> Stale;
  std::vector<std::vector<const RModPackage*>> Packages;  // per group, in the order shown
  std::vector<std::string> StaleKeys;                     // the folders in the system's compared form
  std::unordered_set<std::string> PackageKeys;

  bool Plain() const { return Stale.empty() && PackageKeys.empty(); }
  std::size_t Own() const { return Stale.size(); }

  int GroupOf(const std::string& path) const {
    const std::string key = ComparablePathForm(path);
    if (PackageKeys.contains(key)) return -1;
    for (std::size_t i = 0; i < StaleKeys.size(); ++i)
      if (key.starts_with(StaleKeys[i])) return static_cast<int>(i);
    return static_cast<int>(Own());
  }
};

// A package's name as a player knows it: the name from its meta.xml, else its id, else the
// file name.
const std::string& PackageName(const RModPackage& p) {
  return !p.Meta.Name.empty() ? p.Meta.Name : !p.Meta.Id.empty() ? p.Meta.Id : p.FileName;
}

// The name with the version when meta.xml gave one.
std::string PackageTitle(const RModPackage& p) {
  const std::string& name = PackageName(p);
  return p.Meta.Version.empty() || &name == &p.FileName ? name : name + " " + p.Meta.Version;
}

// By name regardless of letter case, then by version as numbers, then by file.
void SortPackages(std::vector<const RModPackage*>& packages) {
  std::vector<std::pair<std::string, const RModPackage*>> keys;
  keys.reserve(packages.size());
  for (const RModPackage* p : packages) keys.emplace_back(FoldCase(PackageName(*p)), p);
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    if (const int c = CompareVersions(a.second->Meta.Version, b.second->Meta.Version); c != 0) return c < 0;
    return a.second->File < b.second->File;
  });
  for (std::size_t i = 0; i < keys.size(); ++i) packages[i] = keys[i].second;
}

TModsLayout LayoutOf(std::int32_t type, const RModInventory& inventory) {
  TModsLayout layout;
  const bool resMods = type == ntResModsFolder;
  if (type != ntModsFolder && !resMods) {
    layout.Packages.resize(1);
    return layout;
  }
  for (const RStaleVersionFolder& stale : inventory.StaleFolders)
    if (stale.ResMods == resMods) {
      layout.Stale.push_back(&stale);
      layout.StaleKeys.push_back(ComparablePathForm(IncludeTrailingSeparator(stale.Folder)));
    }
  layout.Packages.resize(layout.Stale.size() + 1);
  if (resMods) return layout;
  for (const RModPackage& p : inventory.Packages) {
    std::size_t group = layout.Own();
    for (std::size_t i = 0; i < layout.Stale.size(); ++i)
      if (!p.Current && p.VersionFolder == layout.Stale[i]->Version) group = i;
    layout.Packages[group].push_back(&p);
    layout.PackageKeys.insert(ComparablePathForm(p.File));
  }
  for (std::vector<const RModPackage*>& packages : layout.Packages) SortPackages(packages);
  return layout;
}

int AddStaleNode(TScanTree& tree, int parent, const RStaleVersionFolder& stale, std::size_t packages,
                 unsigned language) {
  const std::string size = FormatSize(stale.Size);
  const std::string caption =
      stale.ResMods ? TextWith(sStaleFilesNode, language, {stale.Version, std::to_string(stale.Files), size})
                    : TextWith(sStalePackagesNode, language, {stale.Version, std::to_string(packages), size});
  const int node = AddNode(tree, parent, ntStaleVersionFolder, caption, TCheckState::Unchecked);
  tree.Nodes[node].Path = stale.Folder;
  tree.Nodes[node].Size = stale.Size;
  tree.Nodes[node].StaleFolder = stale;
  return node;
}

void AddPackageNode(TScanTree& tree, int parent, const RModPackage& package) {
  const int node = AddNode(tree, parent, ntModPackage, PackageTitle(package) + " (" + FormatSize(package.Size) + ")",
                           TCheckState::Unchecked);
  tree.Nodes[node].Path = package.File;
  tree.Nodes[node].Size = package.Size;
  tree.Nodes[node].Package = package;
}

// A category node with its leaves: for mods/ and res_mods/ first the stale version folders
// (each with its packages and files), then the packages, then the largest other files, at
// most kMaxLeavesPerCategory leaves under each node. Nodes with check boxes come before
// the file leaves, where the cascade stops.
void AddListCategory(TScanTree& tree, int parent, std::int32_t type, const RList& list, const RModInventory& inventory,
                     unsigned language) {
  const int node =
      AddNode(tree, parent, type, FilesCaption(list.Name, list.Files.Total(), list.Size) + CapNote(list, language),
              TCheckState::Unchecked);
  tree.Nodes[node].Size = list.Size;
  tree.Nodes[node].Label = list.Name;
  if (!list.ReadErrors.empty()) {
    tree.Nodes[node].ReadErrors = list.ReadErrors;
    tree.Nodes[node].Caption += Text(sIncompleteMark, language);
  }
  const TModsLayout layout = LayoutOf(type, inventory);
  const std::size_t groups = layout.Own() + 1;
  std::vector<int> nodes(groups, node);
  std::vector<std::size_t> room(groups);
  // What each node holds in all: a stale folder its counted files, the category the rest.
  std::vector<std::int64_t> held(groups, list.Files.Total());
  for (std::size_t g = 0; g < groups; ++g) {
    if (g < layout.Own()) {
      nodes[g] = AddStaleNode(tree, node, *layout.Stale[g], layout.Packages[g].size(), language);
      held[g] = layout.Stale[g]->Files;
      held[layout.Own()] -= held[g];
    }
    room[g] = kMaxLeavesPerCategory - std::min<std::size_t>(layout.Packages[g].size(), kMaxLeavesPerCategory);
  }
  TGroupOf groupOf;
  if (!layout.Plain()) groupOf = [&layout](const std::string& path) { return layout.GroupOf(path); };
  std::vector<RGroupFiles> files = LargestFiles(list.Files, room, groupOf);
  for (std::size_t g = 0; g < groups; ++g) {
    const int at = nodes[g];
    std::int64_t leaves = 0;
    for (const RModPackage* package : layout.Packages[g]) {
      if (leaves == kMaxLeavesPerCategory) break;
      AddPackageNode(tree, at, *package);
      ++leaves;
    }
    const std::string& folder = g < layout.Own() ? layout.Stale[g]->Folder : list.Folder;
    for (auto& [path, size] : files[g].Shown) {
      std::string caption = LeafCaption(path, folder);
      if (size >= 0) caption += " (" + FormatSize(size) + ")";
      const int leaf = AddNode(tree, at, ntLeaf, std::move(caption), TCheckState::None);
      tree.Nodes[leaf].Path = std::move(path);
      tree.Nodes[leaf].Size = std::max<std::int64_t>(size, 0);
      ++leaves;
    }
    if (const std::int64_t more = held[g] - leaves; more > 0)
      AddNode(tree, at, ntLeaf, TextWith(sMoreFiles, language, {std::to_string(more)}), TCheckState::None);
  }
}

// A checked stale folder or package whose parent is not wholly checked: it goes on its
// own, not with its category or folder.
bool IsCheckedPart(const TScanTree& tree, const TScanTreeNode& node) {
  if (node.State != TCheckState::Checked || node.Parent < 0) return false;
  const bool part =
      (node.Type == ntStaleVersionFolder && node.StaleFolder) || (node.Type == ntModPackage && node.Package);
  return part && tree.Nodes[node.Parent].State != TCheckState::Checked;
}

TCheckState StateFromChildren(const TScanTree& tree, const TScanTreeNode& node) {
  bool anyChecked = false;
  bool anyUnchecked = false;
  for (int child : node.Children) {
    switch (tree.Nodes[child].State) {
      case TCheckState::Partial: return TCheckState::Partial;
      case TCheckState::Checked: anyChecked = true; break;
      case TCheckState::Unchecked: anyUnchecked = true; break;
      // The files below count as one more box.
      case TCheckState::None: (node.LeavesChecked ? anyChecked : anyUnchecked) = true; break;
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
  // Indexed directly by node type, so the order must follow NodeType from ntRoot (0) to ntReplays
  // (10). A new type needs its entry here and a wider range check below.
  static constexpr TextId kHints[] = {sNodeSummary,   sNodeModsFolders,  sNodeMods,   sNodeResMods,
                                      sNodePathsXml,  sNodeExternalMods, sNodeCache,  sNodeUpdates,
                                      sNodeTempFiles, sNodeScreenshots,  sNodeReplays};
  if (type < ntRoot || type > ntReplays) return std::nullopt;
  return kHints[type];
}

int TScanTree::NodeOf(std::int32_t type) const {
  // Many nodes can share ntLeaf, so no single one could be the answer.
  if (type == ntLeaf) return -1;
  for (std::size_t i = 0; i < Nodes.size(); ++i)
    if (Nodes[i].Type == type) return static_cast<int>(i);
  return -1;
}

RCheckedModParts CheckedModParts(const TScanTree& tree) {
  RCheckedModParts parts;
  for (const TScanTreeNode& node : tree.Nodes) {
    if (!IsCheckedPart(tree, node)) continue;
    if (node.Type == ntStaleVersionFolder)
      parts.Folders.push_back(node.StaleFolder->Folder);
    else
      parts.Files.push_back(node.Package->File);
  }
  return parts;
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
    if (IsCategory(node.Type) ? selections.*SelectionOf(node.Type) : IsCheckedPart(*this, node)) selected += node.Size;
  return selected;
}

std::string TScanTree::RootCaption(const RSettingsGlobals& selections) const {
  return "Client " + VersionText + " (" + FormatSizePair(SelectedSize(selections), TotalSize()) + ")";
}

std::vector<int> TScanTree::Toggle(int node, RSettingsGlobals& selections) {
  if (node < 0 || node >= static_cast<int>(Nodes.size())) return {};
  const TCheckState state = Nodes[node].State;
  if (state == TCheckState::None) return {};
  // A Partial node becomes Checked, so a first click on a mixed group turns everything below it on
  // and a second turns it off.
  return SetState(node, state == TCheckState::Checked ? TCheckState::Unchecked : TCheckState::Checked, selections);
}

std::vector<int> TScanTree::SetState(int node, TCheckState state, RSettingsGlobals& selections) {
  std::vector<int> changed;
  if (node < 0 || node >= static_cast<int>(Nodes.size())) return changed;
  if (Nodes[node].State == TCheckState::None) return changed;
  // Partial can only result from children; it is refused as a request, and so is None.
  if (state != TCheckState::Checked && state != TCheckState::Unchecked) return changed;
  // The order matters: ancestors are computed from their children's states, so the cascade must be
  // finished first, and the root caption sums the selections that these calls have written.
  Change(node, state, selections, changed);
  Cascade(node, state, selections, changed);
  RecomputeAncestors(node, selections, changed);
  if (!Nodes.empty() && Nodes[0].Type == ntRoot) Nodes[0].Caption = RootCaption(selections);
  return changed;
}

void TScanTree::Cascade(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed) {
  Nodes[node].LeavesChecked = state == TCheckState::Checked;
  // Like the check tree it stands for: a sibling list is walked from its first node and
  // ends at the first node without a check box (the file leaves).
  for (int child : Nodes[node].Children) {
    if (Nodes[child].State == TCheckState::None) break;
    Change(child, state, selections, changed);
    Cascade(child, state, selections, changed);
  }
}

void TScanTree::RecomputeAncestors(int node, RSettingsGlobals& selections, std::vector<int>& changed) {
  // Goes from the nearest parent upward, since each recomputed state feeds the one above it.
  for (int parent = Nodes[node].Parent; parent >= 0; parent = Nodes[parent].Parent)
    Change(parent, StateFromChildren(*this, Nodes[parent]), selections, changed);
}

void TScanTree::Change(int node, TCheckState state, RSettingsGlobals& selections, std::vector<int>& changed) {
  TScanTreeNode& target = Nodes[node];
  // Every category that takes a state writes its selection, changed or not, so that
  // building a tree and clicking one agree on the settings.
  if (bool RSettingsGlobals::*selection = SelectionOf(target.Type))
    selections.*selection = state == TCheckState::Checked;
  // Only real changes reach the returned list; setting a state a node already has reports nothing.
  if (target.State == state) return;
  target.State = state;
  changed.push_back(node);
}

TScanTree BuildTree(const RMods& mods, const RWOTInfo& client, RSettingsGlobals& selections, unsigned language) {
  return BuildTree(mods, RModInventory{}, client, selections, language);
}

TScanTree BuildTree(const RMods& mods, const RModInventory& inventory, const RWOTInfo& client,
                    RSettingsGlobals& selections, unsigned language) {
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
    if (modsList.Found) AddListCategory(tree, group, ntModsFolder, modsList, inventory, language);
    if (resMods.Found) AddListCategory(tree, group, ntResModsFolder, resMods, inventory, language);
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
    if (list.Found) AddListCategory(tree, root, category.NodeType, list, inventory, language);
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
    case ntModPackage: {
      const std::optional<RModPackage>& package = tree.Nodes[node].Package;
      if (package && !package->Enabled)
        look.Color = kGrey;
      else if (package && !package->Problem.empty())
        look.Color = kWarning;
      break;
    }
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
