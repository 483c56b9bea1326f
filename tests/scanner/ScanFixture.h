// Client folders in the temporary folder for the scanner's tests, removed when a test ends.
#pragma once

#include "client/WOTInfo.h"
#include "scanner/ScanResult.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace zelvar::test {

class TempTree {
 public:
  TempTree() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("zelvar-scan-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
  }
  ~TempTree() {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    std::filesystem::remove_all(root_, ec);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root with the separator, or a path below it.
  std::string Path(const std::string& relative = "") const { return root_.string() + "/" + relative; }
  std::string File(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string Folder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return Path(relative.empty() || relative.back() == '/' ? relative : relative + "/");
  }
  void Link(const std::string& target, const std::string& relative) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::filesystem::create_symlink(target, root_ / relative);
  }

 private:
  std::filesystem::path root_;
};

// A paths.xml the game could have written: res_mods and mods lines, `packages` package
// lines, the res line, extra lines before the packages; `lines` in all when given (packages
// are added or removed to reach it).
inline std::string PathsXmlText(const std::vector<std::string>& extra = {}, int packages = 50) {
  std::string text = "<root>\n  <Paths>\n";
  for (const std::string& line : extra) text += "    " + line + "\n";
  text += "    <Path>./res_mods/1.26.1.0</Path>\n";
  text += "    <Path mask=\"*.wotmod\" mode=\"recursive\" root=\"res\">./mods/1.26.1.0</Path>\n";
  text += "    <Packages>\n";
  for (int i = 0; i < packages; ++i)
    text += "      <Package type=\"sd,hd\">./res/packages/p" + std::to_string(i) + ".pkg</Package>\n";
  text += "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n";
  return text;
}

inline int LineCount(const std::string& text) {
  int count = 0;
  for (char c : text) count += c == '\n';
  return count;
}

// Lays out a recognised client below tree's "client/" with the given paths.xml; the packages
// it names exist, so an unmodified paths.xml gives no finding.
inline RWOTInfo MakeClient(const TempTree& tree, const std::string& pathsXml = PathsXmlText()) {
  RWOTInfo c;
  c.ClientPath = tree.Folder("client");
  c.ClientDir = c.ClientPath.substr(0, c.ClientPath.size() - 1);
  c.IsWargaming = true;
  c.VersionRaw = " v.1.26.1.0 #546 ";
  c.VersionText = "v.1.26.1.0 build 546";
  c.VersionXML = tree.File("client/version.xml", "<version.xml><version>" + c.VersionRaw + "</version></version.xml>\n");
  c.PathsXML = tree.File("client/paths.xml", pathsXml);
  c.ResModsDir = tree.Folder("client/res_mods/1.26.1.0");
  c.ResModsDir.pop_back();
  c.ResModsPath = c.ResModsDir + "/";
  c.ModsDir = tree.Folder("client/mods/1.26.1.0");
  c.ModsDir.pop_back();
  c.ModsPath = c.ModsDir + "/";
  for (int i = 0; i < 200; ++i) {
    const std::string name = "client/res/packages/p" + std::to_string(i) + ".pkg";
    if (pathsXml.find("./res/packages/p" + std::to_string(i) + ".pkg<") != std::string::npos) tree.File(name);
  }
  return c;
}

inline std::vector<std::string> Items(const TFilesList& list) { return list.Items; }

}  // namespace zelvar::test
