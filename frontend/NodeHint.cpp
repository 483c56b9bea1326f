#include "frontend/NodeHint.h"

#include "core/Language.h"
#include "frontend/HintText.h"

namespace zelvar {

std::string NodeHint(const TScanTreeNode& node) {
  if (!node.Path.empty()) return node.Path;
  if (!node.ReadErrors.empty()) return IncompleteHint(node, LanguageIndex);  // paths are not folded
  const std::optional<TextId> hint = node.Type == ntLeaf ? std::nullopt : HintOf(node.Type);
  return hint ? WrapHint(Text(*hint)) : std::string();
}

}  // namespace zelvar
