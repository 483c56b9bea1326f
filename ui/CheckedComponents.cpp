/*
 * Turns the check marks of the scan tree into the set of categories to delete. A fixed table pairs
 * node types with delete categories, and each pair whose node is checked adds its category to the
 * set.
 */
#include "ui/CheckedComponents.h"

namespace zelvar {
namespace {

// A negative index means the tree has no node of this type, which must be ruled out before Nodes
// is indexed.
bool IsChecked(const TScanTree& tree, std::int32_t type) {
  const int node = tree.NodeOf(type);
  return node >= 0 && tree.Nodes[node].State == TCheckState::Checked;
}

struct RCategory {
  std::int32_t Type;
  DeleteCategory Delete;
};

constexpr RCategory kCategories[] = {
    {ntModsFolder, DeleteCategory::Mods},
    {ntResModsFolder, DeleteCategory::ResMods},
    {ntPathsXml, DeleteCategory::PathsXml},
    {ntExternalMods, DeleteCategory::ExternalMods},
    {ntCache, DeleteCategory::GameCache},
    {ntUpdates, DeleteCategory::Updates},
    {ntLogFiles, DeleteCategory::GameLogs},
    {ntScreenshots, DeleteCategory::Screenshots},
    {ntReplays, DeleteCategory::Replays},
};

}  // namespace

TDeleteSet DeleteSetOfCheckedNodes(const TScanTree& tree) {
  TDeleteSet set;
  for (const RCategory& c : kCategories)
    if (IsChecked(tree, c.Type)) set.Add(c.Delete);
  return set;
}

bool AnythingSelected(const TScanTree& tree) {
  // An empty tree has no first node to read.
  if (tree.Empty()) return false;
  const TCheckState s = tree.Nodes[0].State;
  return s == TCheckState::Checked || s == TCheckState::Partial;
}

}  // namespace zelvar
