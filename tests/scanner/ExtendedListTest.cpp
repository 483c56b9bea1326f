/*
 * Covers the extended list from its choice to its use. ChooseExtendedList is given local copies
 * and a replaceable download, and the tests check which document wins and when a request is made.
 * ApplyExtendedList then turns such a document into paths in an RList, and the tests check on a
 * small client tree that entries stay inside the client, obey the exclusions and leave protected
 * files alone. The list in the data folder goes through the same functions at the end.
 */
#include "scanner/ExtendedList.h"

#include "client/ClientMainFiles.h"

#include "ScanFixture.h"
#include "scanner/TextFile.h"
#include "tests/support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include <fstream>

namespace zelvar {
namespace {

using test::TempTree;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

const char* const kPublished = R"({"system":{"version":"1.0"},"files":["published.log"]})";

// A source whose download is counted and answers with `answer` (failing when empty).
struct FakeSource {
  // The files are given in the order of preference: the copy in config is tried before the one in
  // share.
  explicit FakeSource(const TempTree& tree, std::string answer = kPublished) {
    source.LocalFiles = {tree.Path("config/ExtendedList.json"), tree.Path("share/ExtendedList.json")};
    source.URL = "https://lists.invalid/ExtendedList.json";
    // The lambda holds the address of this object, so a FakeSource must stay where it was made; a
    // copy would count its downloads in the original. The answer is copied into the lambda and
    // outlives the constructor.
    source.Request = [this, answer](const RIRequest& request) {
      ++downloads;
      lastRequest = request;
      RIStringResult result;
      result.Error = answer.empty();
      result.Text = answer;
      result.Empty = answer.empty();
      return result;
    };
  }
  RExtendedListSource source;
  int downloads = 0;
  RIRequest lastRequest;
};

// Gives the "files" member as compact JSON, or "none" both for an empty document and for one
// without that member, so the tests can compare plain strings.
std::string Files(const TExtendedListDocument& document) {
  return document && document->contains("files") ? (*document)["files"].dump() : "none";
}

TEST(ExtendedListSource, AValidLocalCopyIsUsedAndNothingIsDownloaded) {
  TempTree tree;
  // The byte order mark in front must not make the copy unusable.
  tree.File("share/ExtendedList.json", "\xEF\xBB\xBF{\"system\":{\"version\":\"1.0\"},\"files\":[\"local.log\"]}");
  FakeSource fake(tree);
  EXPECT_EQ(Files(ChooseExtendedList(fake.source)), R"(["local.log"])");
  EXPECT_EQ(fake.downloads, 0);

  // The user's copy comes first and replaces the installed one.
  tree.File("config/ExtendedList.json", R"({"system":{"version":"1.0"},"files":["mine.log"]})");
  EXPECT_EQ(Files(ChooseExtendedList(fake.source)), R"(["mine.log"])");
}

TEST(ExtendedListSource, AnUnusableLocalCopyLeadsToTheDownload) {
  // The rows fail for different reasons: another version, no version, a version that is a number
  // and not a string, JSON that breaks off, text that is no JSON, and 60000 nested arrays.
  const std::string unusable[] = {
      R"({"system":{"version":"2.0"},"files":["local.log"]})",
      R"({"files":["local.log"]})",
      R"({"system":{"version":1.0}})",
      R"({"system":{"version":"1.0"},)",
      "not json",
      // Nested too deeply to be copied safely.
      R"({"system":{"version":"1.0"},"files":["local.log"],"x":)" + std::string(60000, '[') + std::string(60000, ']') +
          "}",
  };
  for (const std::string& text : unusable) {
    // A new tree for each text, so only that one local copy exists and the download count starts
    // at zero.
    TempTree tree;
    tree.File("config/ExtendedList.json", text);
    FakeSource fake(tree);
    EXPECT_EQ(Files(ChooseExtendedList(fake.source)), R"(["published.log"])") << text;
    EXPECT_EQ(fake.downloads, 1);
    EXPECT_EQ(fake.lastRequest.ConnectTimeout, 5000);
    EXPECT_EQ(fake.lastRequest.ReadTimeout, 3000);
    EXPECT_EQ(fake.lastRequest.Attempts, 2);
  }
}

TEST(ExtendedListSource, AFailedDownloadOrAnEmptyAddressGivesNoList) {
  TempTree tree;
  // Well-formed but of another version, so it is passed over and must not come back when the
  // download fails either.
  tree.File("config/ExtendedList.json", R"({"system":{"version":"0.9"}})");
  FakeSource failing(tree, "");
  EXPECT_FALSE(IsUsableExtendedList(ChooseExtendedList(failing.source))) << "the local copy stays ignored";
  FakeSource noAddress(tree);
  noAddress.source.URL.clear();
  EXPECT_FALSE(ChooseExtendedList(noAddress.source));
  EXPECT_EQ(noAddress.downloads, 0);
  // The download succeeds here, but its text does not parse, which gives an empty document just
  // like no download.
  FakeSource garbage(tree, "<html>");
  EXPECT_FALSE(ChooseExtendedList(garbage.source));
}

// The scan's stop reaches the download, which ends at it.
TEST(ExtendedListSource, TheDownloadObeysTheStopItIsGiven) {
  TempTree tree;
  FakeSource fake(tree);
  std::atomic<bool> stop{false};
  ChooseExtendedList(fake.source, &stop);
  ASSERT_TRUE(fake.lastRequest.StopRequested);
  // The request gets a function that looks at the flag on each call, not its value at the start,
  // so the answer changes once stop is set. The flag has to live as long as the request does.
  EXPECT_FALSE(fake.lastRequest.StopRequested());
  stop = true;
  EXPECT_TRUE(fake.lastRequest.StopRequested());
}

TEST(ExtendedListSource, DownloadsThePublishedCopyOverHttp) {
  LoopbackServer server([](const std::string&) { return std::string("\xEF\xBB\xBF") + kPublished; });
  RExtendedListSource source;
  source.URL = server.Base() + "ExtendedList.json";
  // The real request function is used here, so the byte order mark passes through the HTTP path as
  // well.
  source.Request = RequestStringUTF8;
  const TExtendedListDocument document = ChooseExtendedList(source);
  EXPECT_TRUE(IsUsableExtendedList(document));
  EXPECT_EQ(Files(document), R"(["published.log"])");
  const auto requests = server.WaitFor(1);
  ASSERT_EQ(requests.size(), 1u);
  // rfind with position 0 tests for a beginning; the space after the name makes sure the path ends
  // there.
  EXPECT_EQ(requests[0].rfind("GET /ExtendedList.json ", 0), 0u);
}

struct Applied {
  RList External;
  RExclusions Exclusions;
};

// Most files have a known size of 1 to 5 bytes, so the total in size shows whether the right ones
// were added up. A folder outside the client serves the tests about entries that try to leave it.
class ApplyExtendedListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    client = tree.Folder("client");
    tree.File("client/xvm.log", "1");
    tree.File("client/xvm-stat.log", "12");
    tree.File("client/python.log", "123");
    tree.File("client/wmp/unins000.exe", "1234");
    tree.File("client/wmp/unins000.dat", "12345");
    tree.File("client/wmp/sub/notes.log", "1");
    tree.File("client/win64/official.dll");
    tree.File("outside/secret.txt");
  }

  // Returns the listed paths relative to the client and leaves their total size in the size
  // member, so size belongs to the latest call. The exclusions are taken by value, so whatever the
  // call uses up does not touch the caller's set.
  std::vector<std::string> Apply(const std::string& json, RExclusions exclusions = {}) {
    RList external;
    ApplyExtendedList(nlohmann::json::parse(json), client, external, exclusions,
                      TProtectedFolders(client, tree.Path("home/"), ""));
    std::vector<std::string> relative;
    for (const std::string& path : external.Files) relative.push_back(path.substr(client.size()));
    size = external.Size;
    return relative;
  }

  // The state after a deep analysis: its extensions are excluded and one official file is noted,
  // spelled with a backslash.
  static RExclusions Deep() {
    RExclusions deep;
    deep.Extensions = DeepAnalysisExtensions();
    deep.Official.Add("win64\\official.dll");
    return deep;
  }

  TempTree tree;
  std::string client;
  std::int64_t size = 0;
};

// A folder entry brings in its whole tree, while *.log looks at the client folder only, so
// wmp/sub/notes.log comes from "wmp" alone. A folder named under "files" and names that do not
// exist add nothing.
TEST_F(ApplyExtendedListTest, ListsFoldersWholeAndFilesAndPatternsOfOneFolder) {
  EXPECT_THAT(Apply(R"({"folders":["wmp","missing"],"files":["*.log","missing.txt","wmp"]})"),
              UnorderedElementsAre("wmp/unins000.exe", "wmp/unins000.dat", "wmp/sub/notes.log", "xvm.log",
                                   "xvm-stat.log", "python.log"));
  EXPECT_EQ(size, 4 + 5 + 1 + 1 + 2 + 3);
  EXPECT_THAT(Apply(R"({"folders":[]})"), IsEmpty());
  EXPECT_THAT(Apply(R"({"folders":"wmp","files":{"a":1}})"), IsEmpty()) << "members of another type are ignored";
}

// notes.log is dropped from the walked folder because of its extension, yet the two .log files
// named by a pattern stay.
TEST_F(ApplyExtendedListTest, DeepAnalysisExclusionsApplyToFoldersButNotToPatterns) {
  EXPECT_THAT(Apply(R"({"folders":["wmp"],"files":["xvm*.log"]})", Deep()),
              UnorderedElementsAre("wmp/unins000.exe", "wmp/unins000.dat", "xvm.log", "xvm-stat.log"));
}

TEST_F(ApplyExtendedListTest, AnOfficialWin64FileIsSkippedOnlyWhenTheDeepAnalysisRan) {
  // Both entries name the same file, since the doubled backslash in JSON is a single one. With the
  // exclusion the first is excused and the second is listed; without it the file is listed twice,
  // as equal entries are not merged.
  const char* const list = R"({"files":["win64\\official.dll","win64/official.dll"]})";
  EXPECT_THAT(Apply(list, Deep()), UnorderedElementsAre("win64/official.dll")) << "the entry excuses one file";
  EXPECT_THAT(Apply(list), UnorderedElementsAre("win64/official.dll", "win64/official.dll"));
}

TEST_F(ApplyExtendedListTest, EntriesThatLeaveTheClientFolderAreSkipped) {
  // Links inside the client that point out of it, one at the top and one a level deeper, so that a
  // check of the path's text alone would not be enough.
  tree.Link(tree.Path("outside"), "client/escape");
  tree.Folder("client/inner");
  tree.Link(tree.Path("outside"), "client/inner/escape");
  // The absolute path is spliced into the JSON below, to try entries that name the outside folder
  // directly.
  const std::string outside = tree.Path("outside");
  EXPECT_THAT(Apply(R"({"folders":["", ".", "./", "..", "../outside", ")" + outside + R"(", "escape", "inner/../..",
                                  "C:\\Windows", "inner/escape"],
                        "files":["../outside/secret.txt", ")" +
                    outside + R"(/secret.txt", "escape/secret.txt",
                                 "inner/escape/*.txt", "../outside/*.txt", "inner/../../outside/secret.txt"]})"),
              IsEmpty());
  // A link named by a files entry is listed itself, and removed as a link.
  EXPECT_THAT(Apply(R"({"files":["escape", "escape/"]})"), UnorderedElementsAre("escape", "escape"));
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

// The list we ship names places inside the client only, and each of them is found.
TEST(ShippedExtendedList, IsUsableAndEveryEntryIsFoundInsideTheClient) {
  const std::optional<std::string> text =
      ReadTextFile(std::string(ZELVAR_SOURCE_DIR) + "/data/ExtendedList.json", 1 << 20);
  ASSERT_TRUE(text);
  const TExtendedListDocument document = ParseExtendedList(*text);
  ASSERT_TRUE(IsUsableExtendedList(document));

  TempTree tree;
  const std::string client = tree.Folder("client");
  std::size_t expected = 0;
  for (const auto& folder : (*document)["folders"]) {
    // The file lies one level below the named folder, so it is found only if the folder is
    // searched with its subfolders.
    tree.File("client/" + folder.get<std::string>() + "/inner/file.bin");
    ++expected;
  }
  for (const auto& file : (*document)["files"]) {
    std::string name = file.get<std::string>();
    // Makes a name that the pattern matches: "*.log" becomes "-stat.log". An entry without a star
    // is created as it stands.
    if (const auto star = name.find('*'); star != std::string::npos) name.replace(star, 1, "-stat");
    tree.File("client/" + name);
    ++expected;
  }
  RList external;
  RExclusions none;
  ApplyExtendedList(*document, client, external, none, TProtectedFolders(client, tree.Path("home/"), ""));
  // One file was made for each entry, so a smaller count means an entry that found nothing and a
  // larger one a file listed more than once or by accident.
  EXPECT_EQ(static_cast<std::size_t>(external.Files.Count()), expected);
  for (const std::string& path : external.Files) EXPECT_EQ(path.rfind(client, 0), 0u) << path;
}

TEST_F(ApplyExtendedListTest, AHostileListNeverReachesTheGamesOwnFiles) {
  // A downloaded list is outside input: "*" in the client folder, the game folders, masks
  // inside them. The main files stay out; the game folders are never walked or searched.
  for (const char* file : {"WorldOfTanks.exe", "paths.xml", "version.xml", "res/packages/gui.pkg", "win32/a.dll"})
    tree.File(std::string("client/") + file);
  // The main files and game folders are derived from this record, which is filled by hand because
  // the tree is no complete client.
  RWOTInfo info;
  info.ClientPath = client;
  info.WOTExe = client + "WorldOfTanks.exe";
  info.PathsXML = client + "paths.xml";
  info.VersionXML = client + "version.xml";
  RList external;
  RExclusions none;
  // "*" also matches WorldOfTanks.exe, paths.xml and version.xml, and "paths.xml" is named
  // outright as well. Only the main files handed to TProtectedFolders keep them out of the result.
  ApplyExtendedList(nlohmann::json::parse(R"({"folders":["res","win32","res/packages"],
                                              "files":["*","res/packages/*","win64/*.dll","paths.xml"]})"),
                    client, external, none,
                    TProtectedFolders(client, tree.Path("home/"), "", ClientMainFiles(info), ClientGameFolders(info)));
  std::vector<std::string> relative;
  for (const std::string& path : external.Files) relative.push_back(path.substr(client.size()));
  EXPECT_THAT(relative, UnorderedElementsAre("xvm.log", "xvm-stat.log", "python.log"));
}

}  // namespace
}  // namespace zelvar
