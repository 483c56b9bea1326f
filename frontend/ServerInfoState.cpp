/*
 * Turns what is known of the update server's files into a tree that a window can draw: one root
 * for the client, leaves for versions and settings, and a group for each of four file lists.
 * Missing values are spelled out as text rather than left blank, so the tree has the same
 * top-level rows whether or not anything was loaded.
 */
#include "frontend/ServerInfoState.h"

#include "core/Format.h"
#include "core/TextLines.h"
#include "core/Texts.h"

namespace zelvar {
namespace {

std::string OrElse(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }

// Nodes start collapsed and without children; FilesNode begins with such a leaf and fills it.
RServerInfoNode Leaf(std::string text) { return {std::move(text), {}, false}; }

RServerInfoNode FilesNode(const char* caption, const AFileInfo& files) {
  RServerInfoNode group = Leaf(caption);
  // An empty list still gets one child, so the group can be opened and says why it holds no files.
  if (files.empty()) group.Children.push_back(Leaf("Not found"));
  group.Children.reserve(files.size());
  for (const RFileInfo& file : files)
    group.Children.push_back(Leaf(file.FileName + " (" + FormatSize(file.Size) + ")"));
  return group;
}

}  // namespace

// Takes the text between the first version tag and the next "<", or the end if there is none:
// "<version> v.1.25.1.0 #567 </version>" gives "v.1.25.1.0 build 567". The tag must match exactly;
// without it the result is empty. Only the first "#" is replaced.
std::string ServerVersionText(const std::string& versionXml) {
  const std::string open = "<version>";
  const auto start = versionXml.find(open);
  if (start == std::string::npos) return {};
  const auto from = start + open.size();
  const auto end = versionXml.find('<', from);
  std::string text(
      TrimBlanks(std::string_view(versionXml).substr(from, end == std::string::npos ? std::string::npos : end - from)));
  if (const auto hash = text.find('#'); hash != std::string::npos) text.replace(hash, 1, "build ");
  return text;
}

// The language affects only the heading; the rows of the tree are fixed English texts.
RServerInfoState ServerInfoStateOf(const RWOTUpdate& u, unsigned language) {
  RServerInfoState state;
  state.Caption = "Zelvar";
  state.Heading = Text(sServerFileList, language);
  RServerInfoNode& root = state.Root;
  root.Text = u.ServerVersionXML.empty() ? std::string("Client information not loaded")
                                         : "Client " + ServerVersionText(u.ServerVersionXML);
  root.Expanded = true;
  root.Children = {Leaf("Client version: " + OrElse(u.Client.Version, "unknown")),
                   Leaf("Locale version: " + OrElse(u.Locale.Version, "unknown")),
                   Leaf("SDContent version: " + OrElse(u.SDContent.Version, "unknown")),
                   Leaf("HDContent version: " + OrElse(u.HDContent.Version, "unknown")),
                   Leaf("Language: " + OrElse(u.Localization, "unknown")),
                   Leaf("Repository: " + OrElse(u.Repository, "not found")),
                   FilesNode("Client-files", u.Client.Files),
                   FilesNode("Locale-files", u.Locale.Files),
                   FilesNode("SDContent-files", u.SDContent.Files),
                   FilesNode("HDContent-files", u.HDContent.Files)};
  state.CanCollapse = state.CanExpand = !root.Children.empty();
  return state;
}

}  // namespace zelvar
