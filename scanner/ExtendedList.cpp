/*
 * Finds the extended list document and adds the files it names to the external list. A usable
 * local copy wins over the download. Applying a document handles its folders first and then its
 * files; each entry is checked as text by EntryPath and then against the guard before anything is
 * added. Both steps draw on the same official entries, which are used up as files match them, so
 * the exclusions change along the way.
 */
#include "scanner/ExtendedList.h"

#include "BuildConfig.h"
#include "core/FolderPath.h"
#include "platform/DirectoryWalker.h"
#include "platform/Paths.h"
#include "scanner/FileNames.h"
#include "scanner/FolderWalkers.h"
#include "scanner/PathsXmlValue.h"
#include "scanner/TextFile.h"
#include "settings/JsonReader.h"

#include <algorithm>
#include <string_view>

namespace zelvar {
namespace {

constexpr std::size_t kMaxLocalListBytes = 4 * 1024 * 1024;

// The entry as a path below the client folder, or nullopt when it is no relative path
// that stays inside: not a string, empty, absolute, a drive path, or with a ".." step.
std::optional<std::string> EntryPath(const nlohmann::json& entry, const std::string& clientPath) {
  if (!entry.is_string()) return std::nullopt;
  std::string relative = entry.get<std::string>();
  // Done before the checks, so that they see one kind of separator: "logs\..\..\x" is split into
  // steps and refused like its forward-slash form.
  for (char& c : relative)
    if (c == '\\') c = '/';
  if (relative.empty() || relative[0] == '/' || IsWindowsPath(relative)) return std::nullopt;
  std::string_view rest = relative;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    // Whole steps are compared, not text within them: "a/../b" is refused at its second step,
    // while "a..b/c" passes. Without a slash, substr takes all that is left, so a final ".." is
    // caught too.
    if (rest.substr(0, slash) == "..") return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  // No separator is put between the two, so clientPath must already end with one.
  return clientPath + relative;
}

// Gives nullptr when the member is absent or no array, and also when the document is no object,
// since find then returns end(). The result points into document and lives no longer than it.
const nlohmann::json* ArrayMember(const nlohmann::json& document, const char* name) {
  const auto it = document.find(name);
  return it != document.end() && it->is_array() ? &*it : nullptr;
}

void AddFolders(const nlohmann::json& folders, const std::string& clientPath, RList& external, RExclusions& exclusions,
                const TProtectedFolders& guard, TWalkedFolders& walked, TWalkStop stop) {
  for (const nlohmann::json& entry : folders) {
    const std::optional<std::string> path = EntryPath(entry, clientPath);
    if (!path || KindOfPath(*path) != PathKind::Folder) continue;
    if (!guard.IsInsideClient(*path, false) || guard.IsProtected(*path) || walked.Covers(*path)) continue;
    // The empty excuse means that a game file is not spared for its kind here, as the deep
    // analysis may do; only the excluded extensions and the official entries keep a file out.
    ScanFolderExcept(*path, clientPath.size(), external.Files, external.Size, external.Folders, exclusions.Extensions,
                     exclusions.Official, &external.ReadErrors, {}, stop);
    // Noted so that a later entry naming the same folder is skipped; its files would otherwise be
    // listed and their sizes counted twice.
    walked.Add(*path);
  }
}

void AddFiles(const nlohmann::json& files, const std::string& clientPath, RList& external, RExclusions& exclusions,
              const TProtectedFolders& guard, TWalkStop stop) {
  for (const nlohmann::json& entry : files) {
    const std::optional<std::string> path = EntryPath(entry, clientPath);
    if (!path) continue;
    if (path->find('*') != std::string::npos) {
      const std::string folder = path->substr(0, path->rfind('/') + 1);
      // A pattern never reaches into the game's own folders: only the server's lists tell
      // the game's files there from foreign ones.
      if (guard.IsInsideClient(folder, true) && !guard.IsInGameFolder(folder))
        ScanMask(
            *path, clientPath.size(), external.Files, external.Size, exclusions.Official,
            [&guard](const std::string& file) { return guard.IsClientMainFile(file); }, &external.ReadErrors, stop);
      continue;
    }
    const PathKind kind = KindOfPath(*path);
    if (kind == PathKind::Missing || kind == PathKind::Folder || !guard.IsInsideClient(*path, false) ||
        guard.IsClientMainFile(*path))
      continue;
    std::string file = WithoutTrailingSeparators(*path);  // "name/" of a link names the link
    // Official entries are relative to the client folder, hence the cut. A match means the server
    // lists the file, so it is not external, and the entry is used up.
    if (TakeOfficialFile(std::string_view(file).substr(clientPath.size()), exclusions.Official)) continue;
    // A negative size is taken as 0, so it cannot lower the total.
    const std::int64_t size = std::max<std::int64_t>(FileSizeOf(file), 0);
    external.Size += size;
    external.Files.Add(file, size);
  }
}

}  // namespace

RExtendedListSource DefaultExtendedListSource() {
  RExtendedListSource source;
  if (IsPortableInstall()) {
    source.LocalFiles.push_back(ExecutableDir() + "ExtendedList.json");
  } else {
    // With an empty folder the bare file name would be looked up in the working directory, so that
    // candidate is left out.
    if (const std::string config = ConfigDir(); !config.empty())
      source.LocalFiles.push_back(config + "ExtendedList.json");
    source.LocalFiles.push_back(std::string(build::kDataDir) + "/ExtendedList.json");
  }
  source.URL = build::kExtendedListURL;
  source.Request = RequestStringUTF8;
  return source;
}

TExtendedListDocument ParseExtendedList(const std::string& text) {
  RSOResult parsed = ParseSuperObject(text);
  if (parsed.Error) return std::nullopt;
  return std::move(parsed.Data);
}

TExtendedListDocument LoadLocalExtendedList(const std::vector<std::string>& localFiles) {
  for (const std::string& file : localFiles) {
    if (KindOfPath(file) == PathKind::Missing) continue;
    const std::optional<std::string> text = ReadTextFile(file, kMaxLocalListBytes);
    // The first existing file ends the search even if it cannot be read or parsed: later
    // candidates are not tried, and ChooseExtendedList turns to the download.
    return text ? ParseExtendedList(*text) : std::nullopt;
  }
  return std::nullopt;
}

TExtendedListDocument DownloadExtendedList(const RExtendedListSource& source, TWalkStop stop) {
  if (source.URL.empty() || !source.Request) return std::nullopt;
  RIRequest request = InitBrowserRequest(source.URL);
  // The lambda holds a copy of the pointer, so the flag must outlive the request. Relaxed order is
  // enough because the flag hands over no other data.
  if (stop != nullptr) request.StopRequested = [stop] { return stop->load(std::memory_order_relaxed); };
  const RIStringResult answer = source.Request(request);
  if (answer.Error || answer.Empty) return std::nullopt;
  return ParseExtendedList(answer.Text);
}

bool IsUsableExtendedList(const TExtendedListDocument& document) {
  if (!document || !document->is_object()) return false;
  const auto system = document->find("system");
  if (system == document->end() || !system->is_object()) return false;
  const auto version = system->find("version");
  // The version must be a JSON string: the number 1.0 does not pass. Each level's type is tested
  // before it is searched or read, so an odd document gives false instead of an exception.
  return version != system->end() && version->is_string() && SameTextAscii(version->get<std::string>(), "1.0");
}

TExtendedListDocument ChooseExtendedList(const RExtendedListSource& source, TWalkStop stop) {
  TExtendedListDocument local = LoadLocalExtendedList(source.LocalFiles);
  if (IsUsableExtendedList(local)) return local;
  // Returned without the version test that the local copy had to pass; it may be nullopt or a
  // document of another version, so callers must check it before applying it.
  return DownloadExtendedList(source, stop);
}

void ApplyExtendedList(const nlohmann::json& document, const std::string& clientPath, RList& external,
                       RExclusions& exclusions, const TProtectedFolders& guard, const TWalkedFolders& walked,
                       TWalkStop stop) {
  if (const nlohmann::json* folders = ArrayMember(document, "folders")) {
    // AddFolders notes its own walks in this copy; the caller's set stays as it was.
    TWalkedFolders done = walked;
    AddFolders(*folders, clientPath, external, exclusions, guard, done, stop);
  }
  if (const nlohmann::json* files = ArrayMember(document, "files"))
    AddFiles(*files, clientPath, external, exclusions, guard, stop);
}

}  // namespace zelvar
