/*
 * Goes through the category table and adds a category's Id when its node is found and fully
 * checked.
 */
#include "frontend/CheckedComponents.h"

namespace zelvar {
namespace {

bool IsChecked(const TScanTree& tree, std::int32_t type) {
  const int node = tree.NodeOf(type);
  // NodeOf's result is tested first because a negative one cannot index Nodes.
  return node >= 0 && tree.Nodes[node].State == TCheckState::Checked;
}

}  // namespace

TDeleteSet DeleteSetOfCheckedNodes(const TScanTree& tree) {
  TDeleteSet set;
  for (const RCategory& c : kCategories)
    if (IsChecked(tree, c.NodeType)) set.Add(c.Id);
  return set;
}

}  // namespace zelvar
