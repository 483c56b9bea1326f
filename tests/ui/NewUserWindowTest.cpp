// What a first-time user meets: the client found again after a restart, honest messages,
// the chart of the space, a layout that holds at its smallest size.
#include "core/Texts.h"
#include "frontend/HintText.h"
#include "frontend/ReadableColour.h"
#include "scanner/SpaceShares.h"
#include "settings/Settings.h"
#include "tests/ui/WindowFixture.h"
#include "ui/SpaceBar.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace zelvar::test {
namespace {

namespace fs = std::filesystem;

using NewUserWindowTest = WindowFixture;

// The client lies in a prefix of its own, far from the built-in C:\Games place; after a
// restart the window finds it by the remembered path and can open its folders.
TEST_F(NewUserWindowTest, ARestartFindsTheChosenClientOutsideTheDefaultPlace) {
  context_.Settings.GameFileName = RSettingsGlobals{}.GameFileName;
  TMain& first = Open();
  first.RunFileDialog = [&](TW7OpenSaveFileDialog& d) {
    d.FileName = ClientExe();
    return true;
  };
  first.bWOTPathClick();
  ASSERT_EQ(first.ClientState(), 3);
  first.close();
  window_.reset();

  context_.Settings = RSettingsGlobals{};  // what a new process starts from
  context_.Settings.BackupFileName = (temp_.Path() / "backups" / "Backup.zip").string();
  context_.Settings.SearchInRegistry = context_.Settings.SearchInCurrentFolder = false;
  context_.Client = RWOTInfo{};
  TMain& second = Open();
  EXPECT_EQ(context_.Settings.GameFileName, ClientExe());
  EXPECT_EQ(Control<QLineEdit>("eWOTFileName")->text().toStdString(), ClientExe());
  EXPECT_EQ(second.ClientState(), 1);
  second.UpdateActions();
  for (const char* item : {"aOpenGame", "aOpenMods", "aOpenResMods"})
    EXPECT_TRUE(second.findChild<QAction*>(item)->isEnabled()) << item;
  second.bScanClick();
  EXPECT_EQ(second.ClientState(), 3);
}

TEST_F(NewUserWindowTest, TheWindowsSizeAndPlaceComeBackAfterARestart) {
  TMain& first = Open();
  first.resize(520, 700);
  first.close();
  window_.reset();
  EXPECT_EQ(context_.Settings.WindowWidth, 520);
  context_.Settings = RSettingsGlobals{};
  TMain& second = Open();
  EXPECT_EQ(second.size(), QSize(520, 700));
}

// Kept and restored are the same rectangle, so the window does not creep at each start.
TEST_F(NewUserWindowTest, ThePlaceComesBackUnchangedAfterThreeRestarts) {
  TMain& first = Open();
  first.setGeometry(120, 90, 500, 640);
  first.close();
  window_.reset();
  const RSettingsGlobals kept = context_.Settings;
  for (int restart = 0; restart < 3; ++restart) {
    TMain& again = Open();
    EXPECT_EQ(again.geometry(), QRect(120, 90, 500, 640)) << restart;
    again.close();
    window_.reset();
  }
  EXPECT_EQ(context_.Settings.WindowLeft, kept.WindowLeft);
  EXPECT_EQ(context_.Settings.WindowTop, kept.WindowTop);
}

// A size kept at another scale, larger than the screen, opens within it; the smallest
// window fits a 1080-line screen at 200 %.
TEST_F(NewUserWindowTest, AKeptSizeLargerThanTheScreenOpensOnIt) {
  context_.Settings.WindowLeft = 40;
  context_.Settings.WindowTop = 30;
  context_.Settings.WindowWidth = 5000;
  context_.Settings.WindowHeight = 5000;
  TMain& w = Open();
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(w.geometry())) << w.geometry().width() << "x" << w.geometry().height();
  EXPECT_LE(w.minimumHeight(), 500);
}

// A dark style: every coloured node reads on the tree's base, and the empty tree's prompt
// is drawn on that base, not on white.
TEST_F(NewUserWindowTest, ADarkPaletteKeepsTheTreeReadable) {
  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
  dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  QApplication::setPalette(dark);
  TMain& w = OpenScanned();
  TComponentsView& view = *w.Tree();
  const QColor base = view.palette().color(QPalette::Base);
  auto rgb = [](const QColor& c) {
    return RColor{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                  static_cast<std::uint8_t>(c.blue())};
  };
  int coloured = 0;
  std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
    for (int row = 0; row < view.model()->rowCount(parent); ++row) {
      const QModelIndex i = view.model()->index(row, 0, parent);
      const QVariant brush = i.data(Qt::ForegroundRole);
      if (brush.isValid()) {
        ++coloured;
        EXPECT_GE(ContrastRatio(rgb(brush.value<QBrush>().color()), rgb(base)), 4.5)
            << i.data().toString().toStdString();
      }
      visit(i);
    }
  };
  visit({});
  EXPECT_GE(coloured, 4);
  view.PromptText = Text(sPathHint, kEnglish);
  view.ShowPathPrompt = true;
  const QImage prompt = view.viewport()->grab().toImage();
  EXPECT_EQ(prompt.pixelColor(2, 2), base);
  QApplication::setPalette(before);
}

// Tab walks the window as it is laid out; the path fields show their whole path as a hint
// and look as read-only as they are.
TEST_F(NewUserWindowTest, TabFollowsTheLayoutAndThePathFieldsSayWhatTheyAre) {
  TMain& w = OpenScanned();
  std::vector<std::string> chain;
  QWidget* at = w.findChild<QWidget*>("eWOTFileName");
  for (int i = 0; i < 60 && at != nullptr; ++i, at = at->nextInFocusChain())
    if (!at->objectName().isEmpty()) chain.push_back(at->objectName().toStdString());
  auto place = [&](const char* name) { return std::find(chain.begin(), chain.end(), name) - chain.begin(); };
  const char* order[] = {"eWOTFileName",
                         "bWOTPath",
                         "cbNotDelPrefAndXVMTokens",
                         "cbBackup",
                         "eBackupFile",
                         "bBackupFile",
                         "cbBackupInternalMods",
                         "tvSettings",
                         "bScan",
                         "bClear",
                         "bWGCStart"};
  for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_LT(place(order[i - 1]), place(order[i])) << order[i];
  for (const char* field : {"eWOTFileName", "eBackupFile"}) {
    auto* edit = w.findChild<QLineEdit*>(field);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->toolTip(), edit->text()) << field;
    EXPECT_EQ(edit->palette().color(QPalette::Base), w.palette().color(QPalette::Window)) << field;
  }
  for (const char* button : {"bWOTPath", "bBackupFile"}) EXPECT_FALSE(Control(button)->toolTip().isEmpty()) << button;
}

TEST_F(NewUserWindowTest, TheChartShowsEachCategoryInTheTreesColourAndFollowsTheChecks) {
  TMain& w = OpenScanned();
  auto* bar = w.findChild<TSpaceBar*>("pbSpace");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->isVisible());
  const TScanTree& tree = w.Tree()->Components()->Tree();
  std::vector<TSpaceBar::RSegment> segments = bar->Segments();
  ASSERT_EQ(segments.size(), SpaceShares(tree, context_.Settings).size());
  ASSERT_GE(segments.size(), 4u);
  // Side by side from the left edge, wider for more bytes, none too thin to point at.
  EXPECT_EQ(segments.front().Rect.left(), 0);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    EXPECT_GE(segments[i].Rect.width(), 5);
    if (i > 0) {
      EXPECT_EQ(segments[i].Rect.left(), segments[i - 1].Rect.right() + 1);
    }
    for (std::size_t j = 0; j < segments.size(); ++j)
      if (segments[i].Share.Size > 2 * segments[j].Share.Size + 1000000) {
        EXPECT_GT(segments[i].Rect.width(), segments[j].Rect.width());
      }
  }
  EXPECT_LT(segments.back().Rect.right(), bar->width() - bar->fontMetrics().horizontalAdvance(bar->TotalText()));
  auto colourAt = [bar](const QRect& r) { return bar->grab().toImage().pixelColor(r.left() + 1, r.center().y()); };

  std::size_t cache = 0;
  while (cache < segments.size() && segments[cache].Share.Type != ntCache) ++cache;
  ASSERT_LT(cache, segments.size());
  EXPECT_EQ(colourAt(segments[cache].Rect), QColor(128, 0, 128));
  EXPECT_NE(bar->HintAt(segments[cache].Rect.center()).toStdString().find("Cache-folder"), std::string::npos);
  const QString before = bar->TotalText();

  w.Tree()->Components()->SetNodeState(tree.NodeOf(ntCache), TCheckState::Unchecked);
  segments = bar->Segments();
  EXPECT_FALSE(segments[cache].Share.Checked);
  const QColor faint = colourAt(segments[cache].Rect);
  EXPECT_GT(faint.lightness(), QColor(128, 0, 128).lightness() + 60) << faint.name().toStdString();
  EXPECT_NE(bar->TotalText(), before);
  EXPECT_NE(bar->HintAt(segments[cache].Rect.center()).toStdString().find(Text(sSpaceUnchecked, kEnglish)),
            std::string::npos);

  // A tree without components has nothing to chart.
  w.ScanClient(temp_.Path("nowhere").string() + "/");
  EXPECT_FALSE(bar->isVisible());
}

// At the smallest size the window allows, in either language, no control of the options
// and command areas overlaps another or is narrower than its text needs.
TEST_F(NewUserWindowTest, TheLayoutHoldsAtItsMinimumSizeInBothLanguages) {
  TMain& w = OpenScanned();
  for (const std::uint16_t language : {0, 1}) {
    w.SwitchLanguage(language);
    w.resize(w.minimumSize());
    QCoreApplication::processEvents();
    EXPECT_GE(w.minimumWidth(), 300);
    EXPECT_GE(w.minimumHeight(), 400);
    for (const char* area : {"gOptions", "pDown"}) {
      std::vector<QWidget*> shown;
      for (QWidget* child : w.findChild<QWidget*>(area)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) shown.push_back(child);
      for (QWidget* a : shown) {
        SCOPED_TRACE(std::string(area) + "/" + a->objectName().toStdString() + " in language " +
                     std::to_string(language));
        // A size set on the control itself is what it needs; else its text decides.
        const QSize needs(a->minimumWidth() > 0 ? a->minimumWidth() : a->minimumSizeHint().width(),
                          a->minimumHeight() > 0 ? a->minimumHeight() : a->minimumSizeHint().height());
        if (qobject_cast<QLabel*>(a) == nullptr || !qobject_cast<QLabel*>(a)->wordWrap()) {
          EXPECT_GE(a->width(), needs.width());
        } else {
          EXPECT_GE(a->height(), a->heightForWidth(a->width()));
        }
        EXPECT_GE(a->height(), needs.height());
        for (QWidget* b : shown)
          if (a != b) {
            EXPECT_FALSE(a->geometry().intersects(b->geometry())) << b->objectName().toStdString();
          }
      }
    }
    EXPECT_GT(w.Tree()->height(), 40);
  }
}

TEST_F(NewUserWindowTest, DeleteIsThePrimaryActionAndEveryIconButtonExplainsItself) {
  TMain& w = Open();
  EXPECT_TRUE(Control<QPushButton>("bClear")->isDefault());
  for (const std::uint16_t language : {0, 1}) {
    w.SwitchLanguage(language);
    for (const char* name : {"sbLangRUS", "sbLangENG", "sbUpdateInfoOn", "sbUpdateInfoOff", "sbOptions", "sbView",
                             "sbZip", "sbCollapse", "sbExpand"})
      EXPECT_FALSE(Control<QToolButton>(name)->toolTip().isEmpty()) << name << " " << language;
    EXPECT_EQ(Control<QLabel>("lBackupNote")->text().toStdString(), Text(sBackupBoxesNote, language));
  }
}

// The tests' build has no statistics identifier, update address, extended-list address or
// home page: what cannot happen is shown off with the reason, the setting itself kept.
TEST_F(NewUserWindowTest, WhatThisBuildCannotDoIsShownOffWithTheReason) {
  context_.Settings.SendStatistics = context_.Settings.AutoCheckUpdate = context_.Settings.DownloadExtendedList = true;
  TMain& w = Open();
  w.pMenuPopup();
  const std::pair<const char*, TextId> items[] = {{"PMSendStatistics", sNoStatisticsId},
                                                  {"PMAutoCheckUpdate", sNoUpdateAddress},
                                                  {"PMExtListDownload", sNoExtendedListAddress}};
  for (const auto& [name, why] : items) {
    QAction* item = w.findChild<QAction*>(name);
    EXPECT_FALSE(item->isEnabled()) << name;
    EXPECT_FALSE(item->isChecked()) << name;
    EXPECT_EQ(item->toolTip().toStdString(), WrapHint(Text(why, kEnglish))) << name;
  }
  EXPECT_TRUE(context_.Settings.SendStatistics);
  EXPECT_TRUE(w.findChild<QAction*>("PMAutoStart")->isEnabled());
  EXPECT_TRUE(Control("bSite")->isHidden());
}

TEST_F(NewUserWindowTest, WithoutTheDesktopsOpenerTheUserIsToldWhatIsMissing) {
  TEnvironmentPath path(temp_.Path("empty-path"));
  TMain& w = OpenScanned();
  w.OpenAddress = [](const std::string&) { return false; };
  w.findChild<QAction*>("aOpenGame")->trigger();
  w.Logic().Command(TControl::DownloadClient);
  w.findChild<QAction*>("EURegion1")->trigger();
  const std::vector<std::string> errors = ui_.Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("xdg-open"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(Demo().ClientDir.string()), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("https://"), std::string::npos) << errors[1];

  w.StartGameProgram = [](const std::string&, const std::string&) { return false; };
  Control("bWGCStart")->click();
  ASSERT_EQ(ui_.Errors().size(), 3u);
  EXPECT_NE(ui_.Errors()[2].find("Wine"), std::string::npos) << ui_.Errors()[2];
  EXPECT_TRUE(w.isVisible());
}

// The demo client's update server is a closed port on loopback.
TEST_F(NewUserWindowTest, AnUnreachableServerIsWarnedAboutOnceAndThenShownUnderTheTree) {
  context_.Settings.ConnectToGameServer = true;
  TMain& w = OpenScanned();
  w.bScanClick();
  w.bScanClick();
  int warnings = 0;
  for (const TScriptedInterface::RBox& box : ui_.Boxes())
    if (box.Text == Text(sServerDownloadFailed, kEnglish)) ++warnings;
  EXPECT_EQ(warnings, 1);
  auto* state = Control<QLabel>("lServerState");
  EXPECT_TRUE(state->isVisible());
  EXPECT_EQ(state->text().toStdString(), Text(sServerUnreachable, kEnglish));

  context_.Settings.ConnectToGameServer = false;
  w.bScanClick();
  EXPECT_FALSE(state->isVisible());
}

}  // namespace
}  // namespace zelvar::test
