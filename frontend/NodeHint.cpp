/*
 * Explains a node by the first thing it carries: its package, its stale folder, its path, its read
 * errors, and last the meaning of its type. The order decides when several are present. Prose
 * passes through WrapHint, while file and folder paths on lines of their own stay whole so that
 * they can be read and copied.
 */
#include "frontend/NodeHint.h"

#include "frontend/HintText.h"

namespace zelvar {
namespace {

// The folder's place below the client, as players name it ("mods/1.25.1.0/").
std::string VersionFolderShown(bool resMods, const std::string& version) {
  return (resMods ? "res_mods/" : "mods/") + version + "/";
}

std::string PackageHint(const RModPackage& p, unsigned language) {
  std::string hint;
  // The line feed goes before a part, and only when something is already there, because any of the
  // meta fields may be empty and the hint must not begin with a blank line.
  const auto line = [&hint](const std::string& text) { hint += (hint.empty() ? "" : "\n") + WrapHint(text); };
  if (!p.Meta.Id.empty()) line(TextWith(sPackageHintId, language, {p.Meta.Id}));
  if (!p.Meta.Version.empty()) line(TextWith(sPackageHintVersion, language, {p.Meta.Version}));
  if (!p.Meta.Description.empty()) line(TextWith(sPackageHintDescription, language, {p.Meta.Description}));
  // A path is read whole, not folded.
  hint += (hint.empty() ? "" : "\n") + TextWith(sPackageHintFile, language, {p.File});
  // The reader's reason may name the path: not folded either.
  if (!p.Problem.empty()) hint += "\n" + TextWith(sPackageHintProblem, language, {p.Problem});
  if (!p.Enabled) line(Text(sPackageHintDisabled, language));
  if (!p.Current) line(TextWith(sPackageHintStale, language, {VersionFolderShown(false, p.VersionFolder)}));
  for (const std::string& warning : p.Warnings) line(warning);
  return hint;
}

std::string StaleFolderHint(const RStaleVersionFolder& folder, unsigned language) {
  return WrapHint(TextWith(sNodeStaleFolder, language, {VersionFolderShown(folder.ResMods, folder.Version)})) + "\n" +
         folder.Folder;
}

}  // namespace

std::string NodeHint(const TScanTreeNode& node, unsigned language) {
  if (node.Package) return PackageHint(*node.Package, language);
  if (node.StaleFolder) return StaleFolderHint(*node.StaleFolder, language);
  if (!node.Path.empty()) return node.Path;
  if (!node.ReadErrors.empty()) return IncompleteHint(node, language);  // paths are not folded
  // A leaf that reached this point has no path to show and gets an empty hint; HintOf may also
  // have nothing for a type, with the same result.
  const std::optional<TextId> hint = node.Type == ntLeaf ? std::nullopt : HintOf(node.Type);
  return hint ? WrapHint(Text(*hint, language)) : std::string();
}

}  // namespace zelvar
