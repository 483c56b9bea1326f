/*
 * Presents a mods inventory as a readable listing and as report keys. The listing goes from
 * packages grouped by version folder to the res_mods groups, safe mode, stale folders and
 * warnings, leaving out the later sections that have nothing to show. The report takes the same
 * inventory but writes its keys even when their lists are empty, so its shape stays constant.
 */
#include "console/ModsListing.h"

#include "core/Format.h"
#include "core/Texts.h"

namespace zelvar {
namespace {

// The name part depends on Id: without one, even a known name or version is left out and the file
// name stands alone. With Id "a.b", no name and version "1.2", the line has "a.b 1.2 (a.b), "
// before the file name.
std::string PackageLine(const RModPackage& p) {
  std::string line = p.Enabled ? "  [on]  " : "  [off] ";
  if (!p.Meta.Id.empty()) {
    line += p.Meta.Name.empty() ? p.Meta.Id : p.Meta.Name;
    if (!p.Meta.Version.empty()) line += " " + p.Meta.Version;
    line += " (" + p.Meta.Id + "), ";
  }
  line += p.FileName + ", " + FormatSize(p.Size);
  if (!p.Problem.empty()) line += " — " + p.Problem;
  return line + "\n";
}

}  // namespace

std::string ModsListText(const RModInventory& inventory, unsigned language) {
  std::string out;
  std::string folder;
  bool first = true;
  for (const RModPackage& p : inventory.Packages) {
    // A heading starts whenever the folder differs from the previous package's, so packages of one
    // folder must be adjacent or its heading repeats. The first flag covers a first package whose
    // folder is empty, which would otherwise equal the initial value and get no heading.
    if (first || p.VersionFolder != folder) {
      folder = p.VersionFolder;
      std::int64_t count = 0, size = 0;
      // Totals are taken over the whole list before the group's lines are written: packages in
      // folders 1.0, 1.0, 1.1 give headings that count 2 and 1.
      for (const RModPackage& q : inventory.Packages)
        if (q.VersionFolder == folder) ++count, size += q.Size;
      // Current is read from the group's first package and speaks for the whole group. With the
      // current version unknown, a folder not marked current gets no remark, since it cannot be
      // called left over.
      out += (first ? "" : "\n") + std::string("mods/") + folder + "/" +
             (p.Current                          ? Text(sLoadedByGame, language)
              : inventory.CurrentVersion.empty() ? std::string()
                                                 : TextWith(sLeftFrom, language, {folder})) +
             TextWith(sPackagesAndSize, language, {std::to_string(count), FormatSize(size)});
      first = false;
    }
    out += PackageLine(p);
  }
  if (inventory.Packages.empty()) out += Text(sNoPackages, language);
  // Without a version the groups are not listed, even if there are some.
  if (!inventory.ResModsVersion.empty()) {
    std::int64_t files = 0, size = 0;
    for (const RResModsGroup& g : inventory.ResModsGroups) files += g.Files, size += g.Size;
    out += "\nres_mods/" + inventory.ResModsVersion + "/" +
           TextWith(sLoadedByGameFiles, language, {std::to_string(files), FormatSize(size)});
    // An empty Folder stands for files lying directly in the version folder.
    for (const RResModsGroup& g : inventory.ResModsGroups)
      out += "  " + (g.Folder.empty() ? Text(sInTheFolderItself, language) : g.Folder) + ": " +
             TextWith(sFilesCountSize, language, {std::to_string(g.Files), FormatSize(g.Size)});
  }
  if (inventory.SafeModeFiles > 0)
    out += TextWith(sSafeModeIsOn, language,
                    {kSafeModeFolder, std::to_string(inventory.SafeModeFiles), FormatSize(inventory.SafeModeSize)});
  if (!inventory.StaleFolders.empty()) {
    out += Text(sStaleFoldersHeading, language);
    for (const RStaleVersionFolder& s : inventory.StaleFolders)
      out += std::string("  ") + (s.ResMods ? "res_mods/" : "mods/") + s.Version +
             "/: " + TextWith(sFilesCountSize, language, {std::to_string(s.Files), FormatSize(s.Size)});
  }
  if (!inventory.Warnings.empty()) {
    out += Text(sWarningsHeading, language);
    for (const std::string& w : inventory.Warnings) out += "  " + w + "\n";
  }
  return out;
}

// The report must be an object or null, as indexing by key throws on other JSON types. Keys
// already there under these names are replaced, others are left alone.
void AddModsReport(nlohmann::json& report, const RModInventory& inventory) {
  nlohmann::json packages = nlohmann::json::array();
  for (const RModPackage& p : inventory.Packages)
    packages.push_back({{"Id", p.Meta.Id},
                        {"Name", p.Meta.Name},
                        {"Version", p.Meta.Version},
                        {"Description", p.Meta.Description},
                        {"File", p.File},
                        {"Size", p.Size},
                        {"VersionFolder", p.VersionFolder},
                        {"Current", p.Current},
                        {"Enabled", p.Enabled},
                        {"Problem", p.Problem}});
  nlohmann::json stale = nlohmann::json::array();
  for (const RStaleVersionFolder& s : inventory.StaleFolders)
    stale.push_back({{"Folder", s.Folder}, {"Version", s.Version}, {"Files", s.Files}, {"Size", s.Size}});
  report["ModPackages"] = std::move(packages);
  report["StaleVersionFolders"] = std::move(stale);
  report["ModWarnings"] = inventory.Warnings;
  nlohmann::json groups = nlohmann::json::array();
  for (const RResModsGroup& g : inventory.ResModsGroups)
    groups.push_back({{"Folder", g.Folder}, {"Files", g.Files}, {"Size", g.Size}});
  report["ResModsGroups"] = std::move(groups);
  report["ResModsVersion"] = inventory.ResModsVersion;
  report["SafeMode"] = {{"Files", inventory.SafeModeFiles}, {"Size", inventory.SafeModeSize}};
}

}  // namespace zelvar
