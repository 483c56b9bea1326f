#include "diagnostics/ErrorHandler.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/BackgroundWork.h"
#include "ui/FileDialogs.h"
#include "ui/ProgressPanels.h"
#include "ui/QtUserInterface.h"
#include "ui/ZelvarApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace zelvar {
namespace {

TEST(ProgressPanels, TheDownloadPanelShowsThePercentAfterItsTextInItsOwnLanguage) {
  TFLoadPanel english(nullptr, 1);
  EXPECT_EQ(english.LabelText().toStdString(), "Loading from server...");
  english.SetProgress(0);
  EXPECT_EQ(english.LabelText().toStdString(), "Loading from server... 0%");
  english.SetProgress(100);
  EXPECT_EQ(english.LabelText().toStdString(), "Loading from server... 100%");
  TFLoadPanel russian(nullptr, 0);
  russian.SetProgress(42);
  EXPECT_EQ(russian.LabelText().toStdString(), "Загрузка с сервера... 42%");
}

TEST(ProgressPanels, TheCompressionPanelCountsThePercentOfTheArchive) {
  TFZipPanel panel(nullptr, 1);
  EXPECT_EQ(panel.LabelText().toStdString(), "Backup compression... ");
  panel.SetProgress(0, 0);  // no total yet: the text stays
  EXPECT_EQ(panel.LabelText().toStdString(), "Backup compression... ");
  panel.SetProgress(1, 3);
  EXPECT_EQ(panel.LabelText().toStdString(), "Backup compression... 33%");
  EXPECT_TRUE(panel.isVisible());
  EXPECT_TRUE(panel.isModal());
  panel.CloseAfterShowing(0);
  EXPECT_FALSE(panel.isVisible());
}

// What the panels draw of a job's poll: the test of the archive as its own step with its
// percentage, the deletion's count of its total.
TEST(ProgressPanels, TheBackupPanelShowsTheArchivesTestAndTheDeletionPanelItsTotal) {
  RJobSnapshot job;
  job.Phase = JobPhase::Checking;
  job.Done = 1;
  job.Total = 4;
  TFZipPanel zip(nullptr, 1);
  zip.ShowJob(job);
  EXPECT_EQ(zip.LabelText().toStdString(), "Checking the archive… 25%");
  zip.CloseAfterShowing(0);
  job.Phase = JobPhase::Deleting;
  job.Done = 29963;
  job.Total = 200029;
  TFDeletePanel deletion(nullptr, 0);
  deletion.ShowJob(job);
  EXPECT_EQ(deletion.LabelText().toStdString(), "Удаление файлов... 29\u00A0963 из 200\u00A0029");
  deletion.CloseAfterShowing(0);
}

// The summary box after a cleanup: OK, and the button that opens the archive's folder.
TEST(SummaryBox, TheExtraButtonIsReportedOnlyWhenChosen) {
  TQtUserInterface ui;
  for (const bool chooseIt : {true, false}) {
    QTimer::singleShot(0, [chooseIt] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), QStringLiteral("Removed: 3\nArchive: /a.zip"));
      QAbstractButton* open = nullptr;
      for (QAbstractButton* b : box->buttons())
        if (b->text() == QStringLiteral("Open folder")) open = b;
      ASSERT_NE(open, nullptr);
      (chooseIt ? open : box->button(QMessageBox::Ok))->click();
    });
    EXPECT_EQ(ui.ShowInfoWithAction("Removed: 3\r\nArchive: /a.zip", "Open folder"), chooseIt);
  }
}

TEST(FileDialogs, FiltersBecomeQtNameFiltersWithTheirPatternsLast) {
  EXPECT_EQ(QtNameFilters("Archive-files (*.zip)|*.zip|All files (*.*)|*.*"),
            QStringList({"Archive-files (*.zip) (*.zip)", "All files (*.*) (*.*)"}));
  EXPECT_EQ(QtNameFilters("WorldOfTanks (*.exe)|WorldOfTanks.exe"),
            QStringList({"WorldOfTanks (*.exe) (WorldOfTanks.exe)"}));
  EXPECT_TRUE(QtNameFilters("").isEmpty());
}

// An object whose event handler fails, as a handler of the window might.
class TFailingObject : public QObject {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) throw std::runtime_error("!ABC1234?0Disk full");
    return QObject::event(e);
  }
};

class EscapedExceptionTest : public testing::Test {
 protected:
  void SetUp() override {
    handler_.SetActive(true);
    TZelvarApplication::Handler = &handler_;
  }
  void TearDown() override {
    TZelvarApplication::Handler = nullptr;
    // QCoreApplication::exit makes every later event loop of the process end at once
    // until the application's own loop has run again: run it, so that the next test's
    // loops run.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
  }

  // Runs an event loop in which one failing event is delivered; gives the loop's exit code.
  int DeliverFailingEvent() {
    TFailingObject target;
    QEventLoop loop;
    QTimer::singleShot(200, &loop, [&loop] { loop.exit(0); });
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    return loop.exec();
  }
  bool Logged(const std::string& line) const {
    return std::find(handler_.Log.begin(), handler_.Log.end(), line) != handler_.Log.end();
  }

  test::TTempFolder temp_;
  TErrorHandler handler_{(temp_.Path() / "zelvar_debug.log").string(), {}, {}};
  test::TScriptedInterface ui_;
};

TEST_F(EscapedExceptionTest, AnExceptionOfAnEventHandlerIsReportedAndNoGoesOn) {
  ui_.Answers({Answer::No});
  EXPECT_EQ(DeliverFailingEvent(), 0);
  EXPECT_TRUE(handler_.ErrorOccurred);
  EXPECT_TRUE(Logged("> Exception"));
  EXPECT_TRUE(Logged("  ID: ABC1234"));
  EXPECT_TRUE(Logged("  Message: Disk full"));
  EXPECT_TRUE(Logged("  Class: std::runtime_error"));
  // The place of the throw, by the program's own symbols.
  const auto procedure = std::find_if(handler_.Log.begin(), handler_.Log.end(), [](const std::string& line) {
    return line.rfind("  Procedure: ", 0) == 0 && line.find("TFailingObject::event") != std::string::npos;
  });
  EXPECT_NE(procedure, handler_.Log.end()) << [&] {
    std::string all;
    for (const auto& l : handler_.Log) all += l + "\n";
    return all;
  }();
  EXPECT_TRUE(std::any_of(handler_.Log.begin(), handler_.Log.end(),
                          [](const std::string& line) { return line.rfind("  MAP-Address: ", 0) == 0; }));
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_NE(ui_.Boxes()[0].Text.find("exit the program?"), std::string::npos);
}

TEST_F(EscapedExceptionTest, YesEndsTheEventLoop) {
  ui_.Answers({Answer::Yes});
  EXPECT_EQ(DeliverFailingEvent(), 1);
}

}  // namespace
}  // namespace zelvar

namespace zelvar {
namespace {

TEST(RunOffUiThread, TheWindowsEventsRunWhileTheWorkRunsAndItsExceptionComesBack) {
  TFScanPanel panel(nullptr, 1);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(5);
  RunOffUiThread([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
  EXPECT_GT(ticks, 10);
  EXPECT_THROW(RunOffUiThread([] { throw std::runtime_error("worker failed"); }), std::runtime_error);
}

}  // namespace
}  // namespace zelvar
