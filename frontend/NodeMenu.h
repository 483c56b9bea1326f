// The tree's context menu: what a window offers on a node, and what the node stands for
// when its command comes back (TWindowLogic::Command with the node as the argument).
#pragma once

#include "frontend/WindowState.h"
#include "scanner/ScanTree.h"

#include <string>
#include <vector>

namespace zelvar {

// The commands of the node's menu, in order, each drawn from the state's control of that
// name: Disable or Enable on a package of the current version folder; carry over on a
// stale version folder and its packages; safe mode on and off and carry over on the
// "mods"-folder and "res_mods"-folder nodes. None for other nodes.
std::vector<TControl> NodeMenu(const TScanTree& tree, int node);

// The package of the current version folder that a Disable or Enable of this node is for;
// null for any other node.
const RModPackage* CurrentPackageOf(const TScanTree& tree, int node);

// The stale version a carry-over from this node takes: that of a stale folder node or a
// stale package; empty for any other node (the newest folder older than the current one).
std::string StaleVersionOf(const TScanTree& tree, int node);

}  // namespace zelvar
