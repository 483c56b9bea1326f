/*
 * Answers what a tree node offers and what it stands for, from the node's type and the package or
 * stale folder it carries. NodeMenu uses the same two lookups as the code that handles a chosen
 * command can, so both agree on the node.
 */
#include "frontend/NodeMenu.h"

namespace zelvar {
namespace {

// A number outside the tree, such as -1 for no selection, gives null, so the functions below
// accept any int.
const TScanTreeNode* NodeAt(const TScanTree& tree, int node) {
  return node >= 0 && node < static_cast<int>(tree.Nodes.size()) ? &tree.Nodes[static_cast<std::size_t>(node)]
                                                                 : nullptr;
}

}  // namespace

const RModPackage* CurrentPackageOf(const TScanTree& tree, int node) {
  const TScanTreeNode* n = NodeAt(tree, node);
  if (n == nullptr || n->Type != ntModPackage || !n->Package || !n->Package->Current) return nullptr;
  return &*n->Package;
}

std::string StaleVersionOf(const TScanTree& tree, int node) {
  const TScanTreeNode* n = NodeAt(tree, node);
  if (n == nullptr) return {};
  if (n->Type == ntStaleVersionFolder && n->StaleFolder) return n->StaleFolder->Version;
  if (n->Type == ntModPackage && n->Package && !n->Package->Current) return n->Package->VersionFolder;
  return {};
}

std::vector<TControl> NodeMenu(const TScanTree& tree, int node) {
  if (const RModPackage* package = CurrentPackageOf(tree, node))
    return {package->Enabled ? TControl::DisableMod : TControl::EnableMod};
  // An empty version means no stale node, so the folder nodes are tested next.
  if (!StaleVersionOf(tree, node).empty()) return {TControl::CarryOverMods};
  const TScanTreeNode* n = NodeAt(tree, node);
  if (n != nullptr && (n->Type == ntModsFolder || n->Type == ntResModsFolder))
    return {TControl::SafeModeOn, TControl::SafeModeOff, TControl::CarryOverMods};
  return {};
}

}  // namespace zelvar
