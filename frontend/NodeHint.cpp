#include "frontend/NodeHint.h"

#include "frontend/HintText.h"

namespace zelvar {

std::string NodeHint(const TScanTreeNode& node, unsigned language) {
  if (!node.Path.empty()) return node.Path;
  if (!node.ReadErrors.empty()) return IncompleteHint(node, language);  // paths are not folded
  const std::optional<TextId> hint = node.Type == ntLeaf ? std::nullopt : HintOf(node.Type);
  return hint ? WrapHint(Text(*hint, language)) : std::string();
}

}  // namespace zelvar
