// Everything the server-information window shows, as a value a window draws: what the last
// update-server check learned (the server's client version, the versions of the content
// groups, the localization, the repository and the four file lists).
#pragma once

#include "integrity/WOTUpdate.h"

#include <string>
#include <vector>

namespace zelvar {

struct RServerInfoNode {
  std::string Text;
  std::vector<RServerInfoNode> Children;
  bool Expanded = false;
};

struct RServerInfoState {
  std::string Caption;   // the window's
  std::string Heading;   // the line above the tree
  RServerInfoNode Root;  // drawn in bold; expanded, its file groups collapsed
  // Collapse and Expand act only on a tree of more than one node.
  bool CanCollapse = false;
  bool CanExpand = false;
};

// The text of <version> in the server's version.xml, trimmed, with its first "#" as
// "build "; empty without a <version>.
std::string ServerVersionText(const std::string& versionXml);

// The window's value for update in the interface language (the tree's texts are English in both).
RServerInfoState ServerInfoStateOf(const RWOTUpdate& update, unsigned language);

}  // namespace zelvar
