// The hint of a tree node as a window shows it while the mouse rests on the node.
#pragma once

#include "scanner/ScanTree.h"

#include <string>

namespace zelvar {

// A file's full path; for a category with folders that could not be read, which; for a mods
// package what its meta.xml says, its file and what is wrong with it; for a stale version
// folder what checking it deletes; else what the node's kind means, folded into short lines;
// in language. Empty for nodes with nothing to explain.
std::string NodeHint(const TScanTreeNode& node, unsigned language);

}  // namespace zelvar
