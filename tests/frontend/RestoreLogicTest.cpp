// The restore window's brain without a display: the plan listed by place below each place's
// folder as entries are judged, the progress of each step, the conflict question deciding
// the overwrite, the stop while reading, and the summary at the end.
#include "frontend/RestoreLogic.h"

#include "core/Language.h"
#include "tests/support/ScriptedInterface.h"
#include "tests/support/TempTree.h"

#ifndef _WIN32
#include "tests/support/StandInGame.h"
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zelvar {
namespace {

// The two paths set the first two groups: ClientPath is the client folder, and the folder holding
// preferences.xml is the game cache.
RWOTInfo Client() {
  RWOTInfo client;
  client.ClientPath = "/p/drive_c/Games/World_of_Tanks/";
  client.PreferencesXML = "/p/drive_c/users/demo/AppData/Roaming/Wargaming.net/WorldOfTanks/preferences.xml";
  return client;
}

// The default size of 1024 keeps the captions easy to work out: two files that come back read as
// 2.00 Kb.
RRestoreItem Item(std::string path, ERestoreAction action, std::uint64_t size = 1024, std::string reason = {}) {
  RRestoreItem item;
  item.Entry = "entry";
  item.Path = std::move(path);
  item.Action = action;
  item.Size = size;
  item.Reason = std::move(reason);
  return item;
}

// The cases are added in table order and read back in that order within each group, so a new row
// may go anywhere but changes the counts and fixed indexes checked at the end.
TEST(RestorePlanLines, EachEntryGoesUnderItsPlaceNamedBelowThatPlacesFolder) {
  struct RCase {
    RRestoreItem Item;
    std::size_t Group;  // client folder, game cache, other places
    std::string Text;
  };
  const std::string client = Client().ClientPath;
  const std::string cache = "/p/drive_c/users/demo/AppData/Roaming/Wargaming.net/WorldOfTanks/";
  const RCase cases[] = {
      {Item(client + "mods/1.0/a.wotmod", ERestoreAction::Write), 0, "mods/1.0/a.wotmod"},
      {Item(client + "paths.xml", ERestoreAction::Replace), 0, "paths.xml"},
      {Item(client + "res_mods/b.pyc", ERestoreAction::Conflict), 0, "res_mods/b.pyc  — other content here, kept"},
      {Item(cache + "xvm/tokens/t.json", ERestoreAction::Write), 1, "xvm/tokens/t.json"},
      {Item("/p/drive_c/Mods/x.txt", ERestoreAction::Write), 2, "/p/drive_c/Mods/x.txt"},
      {Item("/home/u/y.txt", ERestoreAction::Refused, 5, "outside"), 2, "/home/u/y.txt  — outside"},
      // A name of the client folder's own spelling but beside it, not in it.
      {Item("/p/drive_c/Games/World_of_Tanks_CT/z", ERestoreAction::Write), 2, "/p/drive_c/Games/World_of_Tanks_CT/z"},
  };
  TRestorePlanLines lines(Client(), kEnglish);
  std::vector<RRestoreGroup> groups = lines.EmptyGroups();
  // Already on disk with the same content, so it must leave no line; the sum of the lines below
  // would be one too high if it did.
  lines.Add(Item(client + "same.txt", ERestoreAction::Identical), groups);
  // With an empty Path there is no place to sort by, so the entry is expected among the other
  // places, shown by its Entry name.
  RRestoreItem nowhere = Item("", ERestoreAction::Refused, 1, "the entry's name leaves its folder");
  nowhere.Entry = "../evil";
  lines.Add(nowhere, groups);
  for (const RCase& c : cases) lines.Add(c.Item, groups);

  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].Hint, client);
  EXPECT_EQ(groups[1].Hint, cache);
  std::size_t next[3] = {0, 0, 1};  // the nameless entry came first among the other places
  for (const RCase& c : cases) {
    ASSERT_LT(next[c.Group], groups[c.Group].Lines.size()) << c.Text;
    // Takes the next unread line of this case's group and moves that group's counter on.
    const RRestoreLine& line = groups[c.Group].Lines[next[c.Group]++];
    EXPECT_EQ(line.Text, c.Text);
    EXPECT_EQ(line.Hint, c.Item.Path) << "the full path is the hint";
  }
  EXPECT_EQ(groups[2].Lines[0].Text, "../evil  — the entry's name leaves its folder");
  // Seven cases and the nameless entry make 8 lines.
  EXPECT_EQ(groups[0].Lines.size() + groups[1].Lines.size() + groups[2].Lines.size(), std::size(cases) + 1)
      << "what is here as it is is not listed";
  EXPECT_EQ(groups[0].Lines[2].Kind, ERestoreLineKind::Conflict);
  // Three lines stand in this group, but only the Write and the Replace count: 2 x 1024 bytes.
  EXPECT_EQ(groups[0].Caption, "Client folder (2 file(s), 2.00 Kb)") << "conflicts are not counted as coming back";
  // Four lines here, two of them refused; the refused sizes of 1 and 5 bytes stay out of the
  // total.
  EXPECT_EQ(groups[2].Caption, "Other places (2 file(s), 2.00 Kb)");
  // Coming back are four Writes and one Replace; the identical entry appears in none of the three
  // counts.
  EXPECT_EQ(lines.Note("/b.zip"), "Archive: /b.zip\nComes back: 5, conflicts: 1, cannot be restored: 2");
}

// A stand-in for the restore: it tells the steps, the progress and the judged entries, and
// waits at the gate until the test opens it, as a big archive keeps a real one busy.
class TGatedRestore {
 public:
  // Runs on another thread than the test, which goes on ticking while this waits. Both the reading
  // and the restoring come through here, told apart by JudgeOnly.
  RRestoreResult operator()(const RRestoreRequest& request, TJobControl& job) {
    {
      // Locked for the push alone, so that Judged below is called without the mutex and the test
      // can read Requests meanwhile.
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    // One of four done gives the 25% and the 250 permille that the test expects while the gate is
    // shut.
    job.Begin(JobPhase::Reading, 4);
    job.SetDone(1);
    // Told before the gate, so a line can be seen while the reading is still going on.
    if (request.Judged) request.Judged(Item(Client().ClientPath + "mods/a", ERestoreAction::Write));
    // The wait gives the mutex up while it sleeps; otherwise Open could never get in to set the
    // flag.
    std::unique_lock lock(mutex_);
    // The stop is a flag the logic sets without a word to this gate: looked at now and then.
    while (!open_ && !job.StopRequested()) opened_.wait_for(lock, std::chrono::milliseconds(5));
    RRestoreResult result;
    result.ArchiveOk = true;
    // A stop wins even over an open gate: the second entry is not judged, and the result has
    // Stopped set beside ArchiveOk.
    if (job.StopRequested()) {
      result.Stopped = true;
      return result;
    }
    if (request.Judged) request.Judged(Item(Client().ClientPath + "mods/b", ERestoreAction::Conflict));
    result.Conflicts = {Client().ClientPath + "mods/b"};
    // Only a real restore reports a file as restored, which gives the summary its "Restored: 1".
    if (!request.JudgeOnly) result.Restored = {Client().ClientPath + "mods/a"};
    return result;
  }
  // The gate stays open from then on, so a later run passes straight through.
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  // Gives a copy made under the lock, so the test can look through it while a run adds to the
  // original.
  std::vector<RRestoreRequest> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Guards open_ and requests_, which the test and the running restore both touch.
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  std::vector<RRestoreRequest> requests_;
};

class RestoreLogicTest : public testing::Test {
 protected:
  // The restore function refers to this fixture's gate_, so the logic must not outlive the
  // fixture; the tests keep it in a local variable.
  std::unique_ptr<TRestoreLogic> Logic(const RWOTInfo& client = Client()) {
    RRestoreRequest request;
    request.ArchivePath = "/b.zip";
    request.Client = client;
    return std::make_unique<TRestoreLogic>(
        request, kEnglish, [this](const RRestoreRequest& r, TJobControl& job) { return gate_(r, job); });
  }
  // Ticks as a window's timer would until done() holds.
  static void TickUntil(TRestoreLogic& logic, const std::function<bool()>& done) {
    // A condition that never comes true fails the test after 20 seconds instead of hanging it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < until) {
      logic.Tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failure here leaves only this helper; the calling test carries on with its next line.
    ASSERT_TRUE(done());
  }

  TGatedRestore gate_;
  // Answers sets the replies before a button is pressed; what was asked and told is read back
  // afterwards.
  test::TScriptedInterface ui_;
};

TEST_F(RestoreLogicTest, TheListFillsInWhileTheBackupIsReadThenTheAnswerDecidesTheOverwrite) {
  auto logic = Logic();
  // A reference, not a copy: the checks below see each change that Tick and the buttons make.
  const RRestoreState& state = logic->State();
  EXPECT_TRUE(state.Working) << "reading starts at once";
  EXPECT_EQ(state.ProgressText, "Reading the backup…");
  EXPECT_EQ(state.Permille, -1) << "no size known yet";
  EXPECT_TRUE(state.Stop.Enabled);
  EXPECT_FALSE(state.Restore.Enabled);
  EXPECT_TRUE(state.Close.Enabled);

  TickUntil(*logic, [&] { return !state.Groups[0].Lines.empty(); });
  EXPECT_EQ(state.Groups[0].Lines[0].Text, "mods/a") << "shown before the reading ends";
  EXPECT_EQ(state.ProgressText, "Reading the backup… 25%");
  EXPECT_EQ(state.Permille, 250);
  EXPECT_FALSE(state.Restore.Enabled);

  gate_.Open();
  TickUntil(*logic, [&] { return logic->PlanRead(); });
  EXPECT_FALSE(state.Working);
  ASSERT_EQ(state.Groups[0].Lines.size(), 2u);
  EXPECT_TRUE(state.Restore.Enabled);
  EXPECT_FALSE(state.Stop.Enabled);
  ASSERT_EQ(gate_.Requests().size(), 1u);
  EXPECT_TRUE(gate_.Requests()[0].JudgeOnly) << "reading writes nothing";

  ui_.Answers({Answer::Cancel});
  logic->RestorePressed();
  // The reading is the one request so far; a second would mean the restore had started.
  EXPECT_EQ(gate_.Requests().size(), 1u) << "Cancel restores nothing";
  EXPECT_FALSE(state.Working);

  // No still restores, only without overwriting; Cancel is the answer that calls it off.
  ui_.Answers({Answer::No});
  logic->RestorePressed();
  EXPECT_TRUE(state.Working);
  EXPECT_FALSE(state.Close.Enabled) << "no closing while files are written";
  EXPECT_FALSE(logic->ClosePressed());
  // The gate was opened for the reading, so this run is not held up, and the window closes by
  // itself when it ends.
  TickUntil(*logic, [&] { return state.Closed; });
  ASSERT_EQ(gate_.Requests().size(), 2u);
  EXPECT_FALSE(gate_.Requests()[1].JudgeOnly);
  EXPECT_FALSE(gate_.Requests()[1].Overwrite) << "No keeps the conflicts";
  ASSERT_EQ(ui_.Questions().size(), 2u);
  // Index 1 is the question answered with No; index 0 was the cancelled one.
  EXPECT_NE(ui_.Questions()[1].Text.find(Client().ClientPath + "mods/b"), std::string::npos);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_TRUE(ui_.Messages()[0].starts_with("Restored: 1, conflicts: 1, skipped: 0\n")) << ui_.Messages()[0];
  EXPECT_EQ(state.Groups[0].Lines.size(), 2u) << "the restore does not list the entries again";
}

#ifndef _WIN32
// The game writes its files while it runs: Restore is refused with the reason, asking nothing.
TEST_F(RestoreLogicTest, NothingIsRestoredWhileTheGameRuns) {
  const test::TempTree temp;
  RWOTInfo client = Client();
  client.ClientPath = temp.Path("World_of_Tanks/");
  client.WOTExe = client.ClientPath + "WorldOfTanks.exe";
  test::TStandInGame::CopySleepTo(client.WOTExe);
  auto logic = Logic(client);
  gate_.Open();
  TickUntil(*logic, [&] { return logic->PlanRead(); });
  {
    // The game lives only for this block, so it is running at the moment Restore is pressed.
    const test::TStandInGame game(client.WOTExe, client.WOTExe);
    logic->RestorePressed();
  }
  // The plan holds the conflict mods/b, so a question would have been due had the game not been
  // running.
  EXPECT_TRUE(ui_.Questions().empty()) << "the conflicts are not asked about";
  EXPECT_EQ(gate_.Requests().size(), 1u) << "only the reading ran";
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_NE(ui_.Boxes()[0].Text.find("The game is running"), std::string::npos) << ui_.Boxes()[0].Text;
  EXPECT_TRUE(logic->State().Restore.Enabled) << "it can be tried again once the game has ended";
}
#endif

TEST_F(RestoreLogicTest, AStopWhileReadingLeavesAListThatCannotBeRestored) {
  auto logic = Logic();
  TickUntil(*logic, [&] { return !logic->State().Groups[0].Lines.empty(); });
  // The gate is never opened here: only the stop flag can end the reading.
  logic->StopPressed();
  EXPECT_FALSE(logic->State().Stop.Enabled);
  TickUntil(*logic, [&] { return !logic->State().Working; });
  // The result still says ArchiveOk, so that alone must not count as a plan read to its end.
  EXPECT_FALSE(logic->PlanRead());
  EXPECT_FALSE(logic->State().Restore.Enabled);
  EXPECT_NE(logic->State().Note.find("Reading stopped"), std::string::npos) << logic->State().Note;
  EXPECT_TRUE(logic->ClosePressed());
  EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(RestoreLogicTest, AnUnreadableBackupIsNamedAndTheWindowCloses) {
  RRestoreRequest request;
  request.ArchivePath = "/notes.txt";
  // Judges nothing and fills in only Error, as for a file that cannot be opened as an archive.
  TRestoreLogic logic(request, kEnglish, [](const RRestoreRequest&, TJobControl&) {
    RRestoreResult result;
    result.Error = "the file is no ZIP archive";
    return result;
  });
  // Nobody presses Close: the error itself has to end the window.
  TickUntil(logic, [&] { return logic.State().Closed; });
  EXPECT_FALSE(logic.PlanRead());
  EXPECT_FALSE(logic.State().Restore.Enabled);
  EXPECT_EQ(ui_.Errors(), std::vector<std::string>{"The backup cannot be restored: the file is no ZIP archive"});
}

TEST_F(RestoreLogicTest, ClosingWhileReadingStopsTheReading) {
  auto logic = Logic();
  // No Tick follows, so Closed must already hold when ClosePressed returns.
  EXPECT_TRUE(logic->ClosePressed()) << "returns once the reader has stopped";
  EXPECT_TRUE(logic->State().Closed);
}

}  // namespace
}  // namespace zelvar
