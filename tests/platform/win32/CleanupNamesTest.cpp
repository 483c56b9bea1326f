// The names a Windows player's mods may have, which the system's ordinary path functions
// cut short, rewrite or take for devices: the backup reads each by handle under its exact
// name, and the deletion removes only what the tested archive holds with those bytes.
#include "cleanup/CleanupOperation.h"

#include "cleanup/SevenZipReader.h"
#include "client/WOTInfoReader.h"
#include "core/Language.h"
#include "platform/Paths.h"
#include "platform/win32/WideText.h"
#include "scanner/ModsScaner.h"
#include "tests/support/OfflineSettings.h"
#include "tests/support/TempTree.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <memory>
#include <string>

namespace zelvar {
namespace {

constexpr const char* kVersion = "1.26.1.0";

// Folders and files through the long-path form, where no name is rewritten.
void MakeFolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 3); slash != std::string::npos; slash = path.find('/', slash + 1))
    CreateDirectoryW(WidePath(path.substr(0, slash)).c_str(), nullptr);
}

void Write(const std::string& path, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  MakeFolders(path);
  HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << path << ": " << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

bool Exists(const std::string& path) { return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// Whatever a failed test leaves, removed through the long-path form before the temporary
// tree goes, whose own cleanup knows only the ordinary names.
void RemoveAll(const std::string& folder) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(WidePath(folder + "*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = Narrow(data.cFileName);
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    SetFileAttributesW(WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      RemoveAll(path + "/");
      RemoveDirectoryW(WidePath(path).c_str());
    } else {
      DeleteFileW(WidePath(path).c_str());
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

struct TRemovedAtEnd {
  std::string Folder;
  ~TRemovedAtEnd() { RemoveAll(Folder); }
};

// Each entry's bytes, by entry name, through the library's own extraction.
class TMemorySink final : public IZipEntrySink {
 public:
  explicit TMemorySink(std::string& into) : into_(into) {}
  bool Write(const char* data, std::size_t size) override {
    into_.append(data, size);
    return true;
  }
  void Finish(const std::string& error) override {
    if (!error.empty()) into_ = "damaged: " + error;
  }

 private:
  std::string& into_;
};

std::map<std::string, std::string> ArchiveBytes(const std::string& archive) {
  std::map<std::string, std::string> bytes;
  TZipReader::ROpened opened = TZipReader::Open(ExecutableDir() + "7z.dll", archive);
  EXPECT_TRUE(opened.Reader) << opened.Error;
  if (!opened.Reader) return bytes;
  std::vector<std::uint32_t> all;
  for (const RZipEntryInfo& entry : opened.Reader->Entries()) all.push_back(entry.Index);
  const RZipReadResult read = opened.Reader->Extract(
      all, [&](const RZipEntryInfo& entry) { return std::make_unique<TMemorySink>(bytes[entry.Path]); });
  EXPECT_TRUE(read.Ok) << read.Message;
  return bytes;
}

// A client the scan recognises, with empty versioned mod folders.
void MakeClient(const std::string& client) {
  Write(client + "WorldOfTanks.exe", "MZ the game");
  Write(client + "WoTLauncher.exe", "MZ the launcher");
  Write(client + "version.xml",
        std::string("<version.xml>\n\t<version> v.") + kVersion + " #546 </version>\n</version.xml>");
  std::string paths = std::string("<root>\n  <Paths>\n    <Path>./res_mods/") + kVersion +
                      "</Path>\n    <Path>./mods/" + kVersion + "</Path>\n    <Packages>\n";
  for (int i = 0; i < 60; ++i) {
    const std::string package = "res/packages/part" + std::to_string(i) + ".pkg";
    Write(client + package, "package");
    paths += "      <Package>./" + package + "</Package>\n";
  }
  Write(client + "paths.xml", paths + "    </Packages>\n    <Path>./res</Path>\n  </Paths>\n</root>\n");
  MakeFolders(client + "mods/" + kVersion + "/");
  MakeFolders(client + "res_mods/" + kVersion + "/");
}

void ScanWithoutServer(const RWOTInfo& info, RScanOutcome& scan) {
  scan = ScanClient(info, ScanOptionsFrom(test::OfflineSettings(), kEnglish));
  ASSERT_EQ(scan.Code, scFound);
}

RCleanupResult BackUpAndDelete(const RScanOutcome& scan, const RWOTInfo& info, Category category,
                               const std::string& archive) {
  RCleanupRequest request;
  request.Client = info;
  request.Delete = TCategorySet().Add(category);
  request.Backup = true;
  request.BackupCategories = request.Delete;
  request.Archive = archive;
  request.LibraryPath = ExecutableDir() + "7z.dll";
  TJobControl job;
  return RunCleanup(scan.Mods, request, job);
}

TEST(WindowsCleanupNames, EachNameIsArchivedWithItsBytesAndDeletedOrRefusedAndKept) {
  test::TempTree t;
  const TRemovedAtEnd removed{t.Path()};
  const std::string client = t.Path("World_of_Tanks/");
  MakeClient(client);
  std::string deep;
  for (int i = 1; i <= 9; ++i) deep += "folder_of_22_chars_" + std::to_string(10 + i) + "/";
  // Below res_mods/<version>/: what the file holds.
  const std::map<std::string, std::string> files = {
      {deep + "long.txt", "a path of about 270 characters"},
      {"note", "the plain note"},
      {"note.", "the note with a dot"},
      {"dev/nul.txt", "not the null device"},
      {"trailing ", "a name that ends in a space"},
      {"readonly.txt", "read-only"},
      {"\xD0\x9C\xD0\xBE\xD0\xB4.txt", "Cyrillic"},
  };
  const std::string versioned = client + "res_mods/" + kVersion + "/";
  for (const auto& [name, bytes] : files)
    Write(versioned + name, bytes, name == "readonly.txt" ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
  ASSERT_GT((versioned + deep + "long.txt").size(), 260u);

  const RWOTInfo info = GetWOTInfo(client);
  RScanOutcome scan;
  ScanWithoutServer(info, scan);
  ASSERT_TRUE(scan.Mods.ResModsFolder.Found);
  EXPECT_EQ(scan.Mods.ResModsFolder.Files.Count(), static_cast<std::int32_t>(files.size()));

  const RCleanupResult result = BackUpAndDelete(scan, info, Category::ResMods, t.Path("backup/names.zip"));
  ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
  ASSERT_TRUE(result.Deleted);

  const std::map<std::string, std::string> archived = ArchiveBytes(result.ArchivePath);
  std::map<std::string, std::string> refused;
  for (const RRemovalIssue& issue : result.Deletion.Log.Refused) refused[issue.Path] = issue.Reason;
  for (const RRemovalIssue& issue : result.Deletion.Log.Failed) refused[issue.Path] = issue.Reason;
  for (const auto& [name, bytes] : files) {
    const std::string path = versioned + name;
    const auto entry = archived.find(std::string("WorldOfTanks/res_mods/") + kVersion + "/" + name);
    if (entry != archived.end()) {
      EXPECT_EQ(entry->second, bytes) << name;
      EXPECT_FALSE(Exists(path)) << name << " is archived but was not deleted";
    } else {
      EXPECT_TRUE(Exists(path)) << name << " is not in the archive but was deleted";
      EXPECT_FALSE(refused[path].empty()) << name << " stayed without a reason";
    }
  }
  // Nothing here needs to stay on Windows.
  EXPECT_EQ(archived.size(), files.size() + 5) << "four main files, the description and every name";
  EXPECT_TRUE(refused.empty());
}

// A link in the mods folder that leads outside the client: the scan and the removal take
// it as a link, and so does the backup; nothing outside comes into the archive or goes.
TEST(WindowsCleanupNames, ALinkIsNeverFollowed) {
  test::TempTree t;
  const TRemovedAtEnd removed{t.Path()};
  const std::string client = t.Path("World_of_Tanks/");
  MakeClient(client);
  Write(t.Path("outside/private.txt"), "not the game's");
  Write(client + "mods/" + kVersion + "/own.wotmod", "a mod");
  const std::string link = client + "mods/" + kVersion + "/elsewhere";
  // Some systems (Wine 8) answer success and make nothing.
  const bool made = CreateSymbolicLinkW(WidePath(link).c_str(), WidePath(t.Path("outside")).c_str(),
                                        SYMBOLIC_LINK_FLAG_DIRECTORY | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  const DWORD attributes = GetFileAttributesW(WidePath(link).c_str());
  if (!made || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    GTEST_SKIP() << "no symbolic links here";
  const RWOTInfo info = GetWOTInfo(client);
  RScanOutcome scan;
  ScanWithoutServer(info, scan);
  const RCleanupResult result = BackUpAndDelete(scan, info, Category::Mods, t.Path("backup/link.zip"));
  ASSERT_TRUE(result.Backup.Ok) << result.Backup.Message;
  for (const auto& [entry, bytes] : ArchiveBytes(result.ArchivePath)) {
    EXPECT_EQ(entry.find("private"), std::string::npos) << entry;
  }
  EXPECT_TRUE(Exists(t.Path("outside/private.txt")));
  EXPECT_FALSE(Exists(client + "mods/" + kVersion + "/own.wotmod"));
  // The link itself is archived as a link and goes, or stays with its reason.
  if (result.Backup.ArchivedSources.count(link) != 0) {
    EXPECT_FALSE(Exists(link));
  } else {
    EXPECT_TRUE(Exists(link));
    EXPECT_FALSE(result.Deletion.Log.Refused.empty());
  }
}

}  // namespace
}  // namespace zelvar
