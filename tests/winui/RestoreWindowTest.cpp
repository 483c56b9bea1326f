// The native restore window reached from a cleanup's summary: the plan read, a conflict
// asked about, the rest brought back; and the server-information window.
#include "tests/winui/WindowFixture.h"

#include "winui/RestoreWindow.h"

#include <map>

namespace zelvar::test {
namespace {

std::map<fs::path, std::string> FilesBelow(const fs::path& folder) {
  std::map<fs::path, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path()] = ReadWholeFile(entry.path());
  return files;
}

TEST_F(WinWindowTest, TheSummarysRestoreAsksAboutAConflictKeepsItAndBringsBackTheRest) {
  winui::TWinMain* w = OpenScanned();
  ZELVAR_SKIP_WITHOUT(w);
  context_.Settings.BackupEnabled = true;
  const fs::path mods = Demo().ClientDir / "mods";
  const std::map<fs::path, std::string> before = FilesBelow(mods);
  ASSERT_GE(before.size(), 2u);
  const fs::path conflict = before.begin()->first;

  Answer(IDYES);  // back up and delete
  // The summary: the deletion is done; a file comes back meanwhile with other content.
  answers_.push_back([&](const winui::RShownBox& shown) {
    fs::create_directories(conflict.parent_path());
    std::ofstream(conflict, std::ios::binary) << "other content";
    for (std::size_t i = 0; i < shown.Extras.size(); ++i)
      if (shown.Extras[i] == "Restore…") return 100 + static_cast<int>(i);
    return static_cast<int>(IDOK);
  });
  Answer(IDNO);  // the conflict: keep what is there
  Answer(IDOK);  // the restore's summary

  HWND restore = nullptr;
  const TRestoreLogic* logic = nullptr;
  std::size_t listed = 0;
  bool pressed = false;
  w->RestoreSeen = [&](HWND window, const TRestoreLogic& l) {
    restore = window;
    logic = &l;
  };
  // Restore is pressed once the plan is read, as a user would.
  Watch([&] {
    if (pressed || logic == nullptr || !IsWindow(restore) || !logic->PlanRead()) return;
    HWND button = GetDlgItem(restore, winui::kRestoreButtonId);
    if (!IsWindowEnabled(button)) return;
    pressed = true;
    listed = static_cast<std::size_t>(ListView_GetItemCount(GetDlgItem(restore, 10)));
    for (const RRestoreGroup& group : logic->State().Groups) {
      for (const RRestoreLine& line : group.Lines) {
        if (line.Kind == ERestoreLineKind::Conflict) {
          EXPECT_NE(line.Hint.find(conflict.filename().string()), std::string::npos);
        }
      }
    }
    PostMessageW(button, BM_CLICK, 0, 0);
  });
  PostMessageW(Control(TControl::Delete), BM_CLICK, 0, 0);
  ASSERT_TRUE(PumpUntil([&] { return boxes_.size() >= 4 && !IsWindowVisible(restore); }, 120000));

  EXPECT_TRUE(pressed);
  EXPECT_GT(listed, before.size());  // every file and the groups' captions
  ASSERT_GE(boxes_.size(), 4u);
  EXPECT_EQ(boxes_[2].Kind, "question");
  EXPECT_EQ(boxes_[2].Buttons, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
  EXPECT_NE(boxes_[2].Text.find(conflict.filename().string()), std::string::npos) << boxes_[2].Text;
  EXPECT_EQ(boxes_[3].Kind, "info");
  // The conflict kept, everything else back as it was.
  const std::map<fs::path, std::string> after = FilesBelow(mods);
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [path, content] : before) {
    ASSERT_EQ(after.count(path), 1u) << path;
    EXPECT_EQ(after.at(path), path == conflict ? std::string("other content") : content) << path;
  }
}

TEST_F(WinWindowTest, TheServerInformationWindowShowsTheLastCheckAndEscClosesIt) {
  context_.Settings.ConnectToGameServer = true;  // its buttons are pressable then; nothing is scanned here
  winui::TWinMain* w = Open();
  ZELVAR_SKIP_WITHOUT(w);
  HWND info = nullptr;
  std::wstring root;
  Watch([&] {
    if (info != nullptr) return;
    info = FindWindowW(L"ZelvarServerInfo", nullptr);
    if (info == nullptr) return;
    HWND tree = FindWindowExW(info, nullptr, WC_TREEVIEWW, nullptr);
    wchar_t text[256] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetRoot(tree);
    item.pszText = text;
    item.cchTextMax = 256;
    TreeView_GetItem(tree, &item);
    root = text;
    // The main window waits while it is up.
    EXPECT_FALSE(IsWindowEnabled(w->Handle()));
    PostMessageW(info, WM_COMMAND, IDCANCEL, 0);
  });
  Click(IsWindowVisible(Control(TControl::ServerInfoOn)) ? TControl::ServerInfoOn : TControl::ServerInfoOff);
  EXPECT_EQ(root, L"Client information not loaded");
  EXPECT_TRUE(IsWindowEnabled(w->Handle()));
}

}  // namespace
}  // namespace zelvar::test
