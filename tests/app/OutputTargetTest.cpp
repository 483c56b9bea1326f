// Where the outputs go, through the real program on a demo client. --report: the run's own
// archive, the client's files, its cache, a foreign file and a link to a client file are
// refused before anything is done; a pipe and a device are written into, never replaced;
// an earlier report, or a foreign file with --report-overwrite, is replaced. The archive:
// runs of one second each get a name of their own; a folder's name is refused.
#include "console/ExitCodes.h"
#include "tests/app/RunZelvar.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// Every entry below root with its kind, and a file's size, time and (when small) content:
// what a run that did nothing leaves as it was. The demo's packages are big sparse files.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const fs::file_status st = e.symlink_status();
    std::string what = std::to_string(static_cast<int>(st.type()));
    if (fs::is_regular_file(st)) {
      what +=
          ":" + std::to_string(e.file_size()) + ":" + std::to_string(e.last_write_time().time_since_epoch().count());
      if (e.file_size() < 65536) what += ":" + test::ReadWholeFile(e.path());
    }
    entries[e.path().string()] = what;
  }
  return entries;
}

bool IsJsonReport(const std::string& text) {
  const nlohmann::json report = nlohmann::json::parse(text, nullptr, false);
  return report.is_object() && report.contains("result") && report.contains("client");
}

class OutputTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo::RDemoClientOptions options;
    options.Target = t.Path("prefix");
    client = demo::MakeDemoClient(options);
    c = client.ClientDir.string() + "/";
    t.Folder("bk");
  }
  test::RunResult Run(const std::string& args) {
    return test::RunZelvar(
        "--not-connect-server --not-download-extendedlist --not-send-stats --no-progress "
        "--wot-path=" +
        Quoted(client.ClientDir.string()) + " " + args);
  }

  test::TempTree t;
  demo::RDemoClient client;
  std::string c;  // the client folder, with the separator
};

TEST_F(OutputTargetTest, RefusedTargetsEndTheRunBeforeAnythingIsDone) {
  const std::string backup = "--backup-log-files --del-log-files --backup-path=" + Quoted(t.Path("bk"));
  t.File("notes.txt", "my own notes");
  t.File("bk/notes.json", R"({"result": 0})");  // JSON, but not the shape of a report
  fs::create_symlink(c + "paths.xml", t.Path("link.json"));
  struct Case {
    std::string What, Args, Target;
  };
  const Case cases[] = {
      {"the archive of the same run", backup + " --backup-file-name=same.zip", t.Path("bk/same.zip")},
      {"the client's paths.xml", "--del-log-files", c + "paths.xml"},
      {"the client's program", "", c + "WorldOfTanks.exe"},
      {"the client's version.xml", "", c + "version.xml"},
      {"a new file in the client folder", "", c + "report.json"},
      {"a file of the cache", "--del-cache-folder", client.Preferences.string()},
      {"a foreign file", "--del-log-files", t.Path("notes.txt")},
      {"JSON that is no report", "", t.Path("bk/notes.json")},
      {"a client file even when overwriting is allowed", "--report-overwrite", c + "version.xml"},
      {"a link to a client file", "--report-overwrite", t.Path("link.json")},
      {"a folder", "", t.Path("bk")},
      {"a missing folder", backup, t.Path("no/such/report.json")},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.What);
    const auto before = Snapshot(t.Path());
    const test::RunResult r = Run(k.Args + " --report=" + Quoted(k.Target));
    EXPECT_EQ(r.code, kExitBackupFailed) << r.err;
    EXPECT_NE(r.err.find("nothing was done"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "no tree: the run ended before the scan";
    EXPECT_TRUE(Snapshot(t.Path()) == before) << "nothing changed";
  }
}

TEST_F(OutputTargetTest, AnEarlierReportOrAConfirmedForeignFileIsReplaced) {
  const std::string report = t.Path("bk/report.json");
  ASSERT_EQ(Run("--report=" + Quoted(report)).code, kExitSuccess);
  ASSERT_TRUE(IsJsonReport(t.Read("bk/report.json")));
  t.File("prefix/drive_c/Games/World_of_Tanks/logs/new.log", "a log");
  const test::RunResult again = Run("--del-log-files --report=" + Quoted(report));
  EXPECT_EQ(again.code, kExitSuccess) << again.err;
  EXPECT_NE(t.Read("bk/report.json").find("new.log"), std::string::npos) << "the new report";

  t.File("bk/notes.txt", "my own notes");
  const test::RunResult confirmed = Run("--report-overwrite --report=" + Quoted(t.Path("bk/notes.txt")));
  EXPECT_EQ(confirmed.code, kExitSuccess) << confirmed.err;
  EXPECT_TRUE(IsJsonReport(t.Read("bk/notes.txt")));
}

// A pipe gets the report as a stream and stays a pipe.
TEST_F(OutputTargetTest, APipeIsWrittenIntoAndStaysAPipe) {
  const std::string fifo = t.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = test::ReadWholeFile(fifo); });
  const test::RunResult r = Run("--report=" + Quoted(fifo));
  // A run that never opened the pipe must not leave the reader waiting.
  if (const int unblock = open(fifo.c_str(), O_WRONLY | O_NONBLOCK); unblock >= 0) close(unblock);
  reader.join();
  EXPECT_EQ(r.code, kExitSuccess) << r.err;
  EXPECT_TRUE(IsJsonReport(received));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

// A device of the test's own (what /dev/null is), so that no fault can touch the machine's:
// written into, never replaced. Needs the right to make device nodes.
TEST_F(OutputTargetTest, ADeviceIsWrittenIntoAndStaysADevice) {
  const std::string null = t.Path("null");
  if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node here";
  const test::RunResult r = Run("--report=" + Quoted(null));
  EXPECT_EQ(r.code, kExitSuccess) << r.err;
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status(null)));
  for (const fs::directory_entry& e : fs::directory_iterator(t.Path()))
    EXPECT_EQ(e.path().filename().string().find(".zelvar-"), std::string::npos) << "no temporary file left";
}

// The restore's report never takes the place of the archive it restores from.
TEST_F(OutputTargetTest, ARestoreNeverWritesItsReportOverItsArchive) {
  const std::string archive = t.Path("bk/r.zip");
  ASSERT_EQ(Run("--backup-log-files --backup-path=" + Quoted(t.Path("bk")) + " --backup-file-name=r.zip").code,
            kExitSuccess);
  const std::string zip = t.Read("bk/r.zip");
  ASSERT_EQ(zip.substr(0, 2), "PK");
  const test::RunResult r = test::RunZelvar("--no-progress --restore=" + Quoted(archive) + " --wot-path=" +
                                            Quoted(client.ClientDir.string()) + " --report=" + Quoted(archive));
  EXPECT_EQ(r.code, kExitBackupFailed) << r.err;
  EXPECT_EQ(t.Read("bk/r.zip"), zip);
}

// Runs started together with the default name (mostly in one second, so they choose one
// name): each finishes with an archive of its own (Backup_<time>.zip, then _2, _3), none
// fails with "File exists".
TEST_F(OutputTargetTest, RunsOfOneSecondTakeNamesOfTheirOwn) {
  const std::string home = t.Folder("home");
  const std::string zelvar = "env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=C HOME=" + Quoted(home) +
                             " '" ZELVAR_EXE
                             "' --not-connect-server --not-download-extendedlist --not-send-stats --no-progress "
                             "--backup-log-files --wot-path=" +
                             Quoted(client.ClientDir.string());
  std::string script;
  for (int run = 0; run < 3; ++run) {
    const std::string n = std::to_string(run);
    script +=
        "(" + zelvar + " >" + Quoted(t.Path("out" + n)) + " 2>&1; echo $? >" + Quoted(t.Path("code" + n)) + ") & ";
  }
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(home + "Documents/Zelvar"))
    names.push_back(e.path().filename().string());
  for (int run = 0; run < 3; ++run) {
    const std::string n = std::to_string(run);
    EXPECT_EQ(t.Read("code" + n), "0\n") << t.Read("out" + n);
  }
  ASSERT_EQ(names.size(), 3u) << "three archives, no temporary file left";
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    EXPECT_TRUE(name.starts_with("Backup_") && name.ends_with(".zip")) << name;
    EXPECT_EQ(test::RunShellCommand("unzip -tq " + Quoted(home + "Documents/Zelvar/" + name)).ExitCode, 0) << name;
  }
}

// A backup name that ends in a separator names a folder: refused, and nothing is made.
TEST_F(OutputTargetTest, ABackupNameOfAFolderIsRefusedAndNothingIsMade) {
  const auto before = Snapshot(t.Path());
  const test::RunResult r =
      Run("--backup-log-files --del-log-files --backup-path=" + Quoted(t.Path("bk")) + " --backup-file-name=sub/");
  EXPECT_EQ(r.code, kExitBackupFailed) << r.err;
  EXPECT_NE(r.err.find("names a folder"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("File exists"), std::string::npos) << r.err;
  EXPECT_FALSE(t.Exists("bk/sub"));
  EXPECT_TRUE(Snapshot(t.Path()) == before) << "nothing deleted, nothing made";
}

}  // namespace
}  // namespace zelvar
