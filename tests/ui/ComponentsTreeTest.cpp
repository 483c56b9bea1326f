/*
 * Drives the tree of found components with simulated mouse, key and help events and checks that
 * check marks, selection settings and captions agree. The fixture builds a tree from made-up lists
 * and shows it. A click passes through the view to the model's CheckCommand, which changes the
 * fixture's tree and the settings, and FollowChecks then carries the new states into the tree on
 * show. Other tests cover colours, hints, scrolling and the prompt painted in an empty view.
 */
#include "core/Language.h"
#include "core/Texts.h"
#include "frontend/HintText.h"
#include "scanner/ScanTree.h"
#include "settings/Globals.h"
#include "ui/ComponentsView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Makes a category as a finished scan would leave it. The size is given, not measured, so the
// files need not exist. They lie below Folder, and a row shows the rest of the path:
// /c/mods/a.wotmod reads mods/a.wotmod.
RList Found(const char* name, std::initializer_list<const char*> files, std::int64_t size) {
  RList list = NamedList(name);
  list.Found = true;
  list.Folder = "/c/";
  for (const char* f : files) list.Files.Add(f);
  list.Size = size;
  return list;
}

class ComponentsTreeTest : public testing::Test {
 protected:
  void SetUp() override {
    RMods mods;
    // 2 << 20 is 2 MB and 1 << 20 is 1 MB, so the four categories come to 2 + 1 + 1 + 1 = 5 MB,
    // the total in the root's caption.
    mods.ModsFolder = Found("\"mods\"-folder", {"/c/mods/a.wotmod", "/c/mods/b.wotmod"}, 2 << 20);
    mods.ResModsFolder = Found("\"res_mods\"-folder", {"/c/res_mods/x.pyc"}, 1 << 20);
    mods.CacheFolder = Found("Cache-folder", {"/c/cache/d.dat"}, 1 << 20);
    mods.LogFiles = Found("Log, Bak-files", {"/c/python.log"}, 1 << 20);
    RWOTInfo client;
    client.VersionText = "v.1.26.1.0 build 546";
    tree_ = BuildTree(mods, client, selections_, kEnglish);
    // The window's logic in small: the change made to the tree shown, and the model follows.
    model_.CheckCommand = [this](int node, std::optional<TCheckState> state) {
      // With a state the node is set to it, without one it flips. Both ways change selections_
      // along with the tree.
      if (state)
        tree_.SetState(node, *state, selections_);
      else
        tree_.Toggle(node, selections_);
      // The model shows a tree of its own, so without this call the rows would keep their old
      // marks.
      model_.FollowChecks(tree_);
    };
    view_.resize(400, 500);
    view_.show();
    view_.ShowTree(tree_);
    // Clicks are aimed by the places of the rows, which need a window on the screen. A failure
    // here skips the test's body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
  }

  const TScanTree& Tree() const { return model_.Tree(); }
  // NodeOf gives -1 for a type the tree lacks, which is no index, so ask only for types that are
  // shown.
  TCheckState StateOf(std::int32_t type) const { return Tree().Nodes[Tree().NodeOf(type)].State; }
  QModelIndex IndexOf(std::int32_t type) const { return model_.IndexOf(Tree().NodeOf(type)); }
  QModelIndex FirstLeafOf(std::int32_t type) const {
    return model_.IndexOf(Tree().Nodes[Tree().NodeOf(type)].Children[0]);
  }

  // Asks the style where it draws the check mark within the row, so the click lands on it whatever
  // the style or font. The option must say that there is an indicator, or the style leaves no room
  // for one.
  QPoint CheckBoxOf(const QModelIndex& index) {
    QStyleOptionViewItem option;
    option.initFrom(&view_);
    option.rect = view_.visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    return view_.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &view_).center();
  }
  void ClickCheckBox(const QModelIndex& index) {
    // Comes before the place is worked out: scrolling moves the rows, and it also opens collapsed
    // parents, without which the row has no rectangle.
    view_.scrollTo(index);
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, CheckBoxOf(index));
  }

  int clientState_ = 3;
  // The model gets functions, not values, so a test may change clientState_ or language_ after the
  // tree is shown and the next query sees it. view_ takes the address of model_ and must stay
  // declared after it.
  TComponentsModel model_{[this] { return clientState_; }, [this] { return language_; }};
  TComponentsView view_{&model_};
  TScanTree tree_;
  RSettingsGlobals selections_;
  unsigned language_ = kEnglish;
};

TEST_F(ComponentsTreeTest, ClickingTheGroupCascadesToItsCategoriesAndTheirSettings) {
  // Taken as a copy, since the click rewrites the caption. The group holds mods with 2 MB and
  // res_mods with 1 MB, so 5 - 3 = 2 MB stay selected.
  const std::string before = Tree().Nodes[0].Caption;
  ClickCheckBox(IndexOf(ntInternalMods));
  EXPECT_EQ(StateOf(ntModsFolder), TCheckState::Unchecked);
  EXPECT_EQ(StateOf(ntResModsFolder), TCheckState::Unchecked);
  EXPECT_FALSE(selections_.SelectedMods);
  EXPECT_FALSE(selections_.SelectedResMods);
  EXPECT_EQ(StateOf(ntRoot), TCheckState::Partial);  // cache and logs still checked
  // Caption: the selected size fell from 5 of 5 MB to 2 of 5 MB.
  EXPECT_EQ(before, "Client v.1.26.1.0 build 546 (5.00/5.00 MB)");
  EXPECT_EQ(Tree().Nodes[0].Caption, "Client v.1.26.1.0 build 546 (2.00/5.00 MB)");
  EXPECT_EQ(model_.data(model_.IndexOf(0), Qt::DisplayRole).toString().toStdString(), Tree().Nodes[0].Caption);
}

TEST_F(ComponentsTreeTest, UncheckingEveryCategoryUnchecksTheRootAndCheckingTheRootChecksThemAll) {
  // Three clicks clear four categories, because the group stands for both mod folders.
  for (std::int32_t type : {ntInternalMods, ntCache, ntLogFiles}) ClickCheckBox(IndexOf(type));
  EXPECT_EQ(StateOf(ntRoot), TCheckState::Unchecked);
  selections_.SelectedReplays = false;  // no replays node: must stay as it is
  ClickCheckBox(IndexOf(ntRoot));
  for (std::int32_t type : {ntModsFolder, ntResModsFolder, ntCache, ntLogFiles})
    EXPECT_EQ(StateOf(type), TCheckState::Checked) << type;
  EXPECT_TRUE(selections_.SelectedGameCache);
  EXPECT_FALSE(selections_.SelectedReplays);
}

TEST_F(ComponentsTreeTest, SpaceTogglesTheSelectedNodeButNeverALeaf) {
  view_.setFocus();
  view_.setCurrentIndex(IndexOf(ntCache));
  QTest::keyClick(&view_, Qt::Key_Space);
  EXPECT_EQ(StateOf(ntCache), TCheckState::Unchecked);
  EXPECT_FALSE(selections_.SelectedGameCache);

  view_.expand(IndexOf(ntLogFiles));
  const QModelIndex leaf = FirstLeafOf(ntLogFiles);
  view_.setCurrentIndex(leaf);
  // Space, a click where the check box would be and a click in the middle of the row must all
  // leave the category's state alone.
  QTest::keyClick(&view_, Qt::Key_Space);
  ClickCheckBox(leaf);
  QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier, view_.visualRect(leaf).center());
  EXPECT_EQ(StateOf(ntLogFiles), TCheckState::Checked);
  EXPECT_TRUE(selections_.SelectedGameLogs);
}

TEST_F(ComponentsTreeTest, ColoursAndTheBoldRootFollowTheClientState) {
  auto colour = [this](const QModelIndex& i) { return model_.data(i, Qt::ForegroundRole).value<QBrush>().color(); };
  EXPECT_TRUE(model_.data(model_.IndexOf(0), Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(colour(IndexOf(ntModsFolder)), QColor(128, 0, 0));
  EXPECT_EQ(colour(IndexOf(ntCache)), QColor(128, 0, 128));
  EXPECT_EQ(colour(IndexOf(ntLogFiles)), QColor(0, 128, 0));

  view_.ShowTree(StatusTree(Text(sClientNotFound, kEnglish)));
  // Set after the tree is shown: the colour is worked out anew when it is asked for, from the
  // function given to the model.
  clientState_ = 0;
  EXPECT_EQ(colour(model_.IndexOf(0)), QColor(255, 0, 0));
  // An invalid value means no check box at all, while Unchecked would draw an empty one beside the
  // message.
  EXPECT_FALSE(model_.data(model_.IndexOf(0), Qt::CheckStateRole).isValid());
  view_.ShowTree(StatusTree(Text(sNoModsFound, kEnglish)));
  clientState_ = 2;
  EXPECT_EQ(colour(model_.IndexOf(0)), QColor(0, 0, 255));
}

// The hint of what the mouse rests on, as the view shows it when the desktop asks for one;
// empty when none is up.
std::string HintShownAt(QTreeView& view, const QModelIndex& index) {
  // Sends the help event straight to the viewport, so the view has handled it when sendEvent
  // returns. The tooltip is one for the whole application, so a hint left from an earlier row can
  // still be up.
  view.scrollTo(index);
  const QPoint at = view.visualRect(index).center();
  QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
  QApplication::sendEvent(view.viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

TEST_F(ComponentsTreeTest, EachNodeTypeHintsItsMeaningAndAFileItsFullPath) {
  EXPECT_EQ(HintShownAt(view_, model_.IndexOf(0)), WrapHint(Text(sNodeSummary, kEnglish)));
  EXPECT_EQ(HintShownAt(view_, IndexOf(ntCache)), WrapHint(Text(sNodeCache, kEnglish)));
  view_.expand(IndexOf(ntInternalMods));
  EXPECT_EQ(HintShownAt(view_, IndexOf(ntModsFolder)), WrapHint(Text(sNodeMods, kEnglish)));
  view_.expand(IndexOf(ntModsFolder));
  EXPECT_EQ(model_.data(FirstLeafOf(ntModsFolder), Qt::DisplayRole).toString().toStdString(), "mods/a.wotmod");
  // A path is compared as it stands, while the explanations pass through WrapHint.
  EXPECT_EQ(HintShownAt(view_, FirstLeafOf(ntModsFolder)), "/c/mods/a.wotmod");

  // Another language shows in the next hint.
  language_ = kRussian;
  EXPECT_EQ(HintShownAt(view_, IndexOf(ntCache)), WrapHint(Text(sNodeCache, kRussian)));

  // Nothing to explain: the hint shown before goes.
  view_.ShowTree(StatusTree(Text(sClientNotFound, kEnglish)));
  HintShownAt(view_, model_.IndexOf(0));
  // QToolTip takes a hint down after a short delay, not at once, hence the wait.
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

// The desktop asks again while the mouse rests (and the view's own hint handling runs):
// the hint must stay up, not vanish a moment after it appeared.
TEST_F(ComponentsTreeTest, AHintStaysWhileTheMouseRestsOnTheNode) {
  const QModelIndex cache = IndexOf(ntCache);
  QTest::mouseMove(view_.viewport(), view_.visualRect(cache).center());
  ASSERT_EQ(HintShownAt(view_, cache), WrapHint(Text(sNodeCache, kEnglish)));
  // Long enough for a hide begun by the first request to take effect, which an immediate check
  // would miss.
  QTest::qWait(400);
  EXPECT_EQ(HintShownAt(view_, cache), WrapHint(Text(sNodeCache, kEnglish)));
  QTest::qWait(400);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), WrapHint(Text(sNodeCache, kEnglish)));
}

TEST_F(ComponentsTreeTest, LongRowsScrollSidewaysInsteadOfBeingCut) {
  RMods mods;
  // At two pixels a letter the 300 letters already take 600, more than the view's width of 400.
  const std::string deep = "/c/mods/" + std::string(300, 'x') + ".wotmod";
  mods.ModsFolder = Found("\"mods\"-folder", {deep.c_str()}, 1);
  view_.ShowTree(BuildTree(mods, RWOTInfo{}, selections_, kEnglish));
  view_.expandAll();
  // The view lays out its rows in posted events, so the scroll range is settled only after they
  // have run.
  QApplication::processEvents();
  EXPECT_TRUE(view_.horizontalScrollBar()->isVisible());
  EXPECT_GT(view_.horizontalScrollBar()->maximum(), 0);
}

TEST_F(ComponentsTreeTest, ThePromptIsPaintedOnlyWhileItIsAsked) {
  // Counts pure grey pixels from 20 above the middle down to the bottom, where the prompt is
  // painted. Smoothed edges of letters have other shades and the font may vary, so the tests ask
  // for more than 20 and not for an exact number. grab paints the viewport anew, so no repaint has
  // to be awaited.
  auto greyPixels = [this] {
    const QImage image = view_.viewport()->grab().toImage();
    int grey = 0;
    for (int y = image.height() / 2 - 20; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == QColor(128, 128, 128)) ++grey;
    return grey;
  };
  // An empty tree alone does not bring up the prompt; ShowPathPrompt has to be set as well.
  view_.ShowTree({});
  EXPECT_EQ(greyPixels(), 0);
  view_.PromptText = Text(sPathHint, kEnglish);
  view_.ShowPathPrompt = true;
  EXPECT_GT(greyPixels(), 20);
  EXPECT_EQ(view_.viewport()->grab().toImage().pixelColor(2, 2), QColor(Qt::white));
  // After a resize the text is centred in the new size, and still there.
  view_.resize(300, 300);
  EXPECT_GT(greyPixels(), 20);
}

TEST(PromptRect, TakesTwentyPixelsOffTheSidesAndStartsJustAboveTheMiddle) {
  // Half of 301 is 150, less 20 gives the top at 130. The corners of a QRect are inclusive, so a
  // width of 400 less 20 on either side runs from 20 to 379, and the last row is 300.
  EXPECT_EQ(PromptRect(QRect(0, 0, 400, 301)), QRect(QPoint(20, 130), QPoint(379, 300)));
}

}  // namespace
}  // namespace zelvar
