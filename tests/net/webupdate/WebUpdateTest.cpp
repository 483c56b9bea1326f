/*
 * Runs the update check against a loopback server that hands out small text files, and looks at
 * what the user would be shown. TWebUpdate does its fetching on a worker and hands the result to
 * the main thread as a posted task, so a test calls Start, then runs the task from MainQueue, and
 * only then reads the messages RecordingUI has collected. FindUpdateOffer and ShowNewVersion are
 * also called directly, without worker or queue.
 */
#include "net/WebUpdate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "core/UserInterface.h"
#include "tests/support/LoopbackServer.h"

namespace zelvar {
namespace {

// Keeps each message with its kind as a prefix, so one comparison checks both the text and the way
// it was shown. Ask answers No, so no test goes on to a download.
class RecordingUI : public IUserInterface {
 public:
  void ShowError(const std::string& t) override { shown.push_back("error:" + t); }
  void ShowMessage(const std::string& t) override { shown.push_back("message:" + t); }
  void ShowInfo(const std::string& t) override { shown.push_back("info:" + t); }
  Answer Ask(const std::string& t, Buttons) override {
    shown.push_back("ask:" + t);
    return Answer::No;
  }
  std::vector<std::string> shown;
};

// Serves files by path.
LoopbackServer::Handler Files(std::map<std::string, std::string> files) {
  // The map is captured by copy because the handler outlives this call. For "GET /Zelvar.upd
  // HTTP/1.1" the path starts at 4 and the next space is at 15, which gives the 11 characters
  // "/Zelvar.upd". An unknown path gives an empty answer.
  return [files](const std::string& request) {
    const std::string path = request.substr(4, request.find(' ', 4) - 4);
    auto it = files.find(path);
    return it == files.end() ? std::string() : it->second;
  };
}

// The main thread's queue of posted tasks.
class MainQueue {
 public:
  // The returned function keeps a pointer to this queue, so the queue must outlive whoever posts
  // to it; as a fixture member it outlives the checkers in the test bodies.
  TWebUpdate::MainThreadPost Poster() {
    return [this](std::function<void()> task) {
      std::lock_guard<std::mutex> guard(lock_);
      tasks_.push_back(std::move(task));
    };
  }
  // Waits (bounded) for one task and runs it; false when none came.
  bool RunOne(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      std::function<void()> task;
      {
        std::lock_guard<std::mutex> guard(lock_);
        if (!tasks_.empty()) {
          task = std::move(tasks_.front());
          tasks_.erase(tasks_.begin());
        }
      }
      // Run after the lock is released: a task that posts another one would otherwise block on the
      // same mutex.
      if (task) {
        task();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

 private:
  std::mutex lock_;
  std::vector<std::function<void()>> tasks_;
};

class WebUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUserInterface(&ui); }
  // The interface is unset before the fixture, and ui with it, is destroyed.
  void TearDown() override { SetUserInterface(nullptr); }
  RecordingUI ui;
  MainQueue main;
};

TEST_F(WebUpdateTest, OffersTheNewerReleaseWithItsChangeList) {
  // The file starts with a UTF-8 byte order mark, and its third line has spaces around the
  // address; the build must still be read as 254. The mark is a literal of its own because a hex
  // escape would take the digits of 254 as its continuation.
  LoopbackServer server(Files({{"/Zelvar.upd",
                                "\xEF\xBB\xBF"
                                "254\r\n1.3.5.254\r\n dl/Zelvar.zip \r\n"},
                               {"/UpdateInfo_en.upd", "- faster scans"}}));
  // With 1 the change list comes from the English file and the question is in English; the next
  // test passes 0 and gets Russian text.
  TWebUpdate checker("253", server.Base(), "Zelvar.upd", "UpdateInfo_ru.upd", "UpdateInfo_en.upd", 1, main.Poster());
  checker.Start();
  ASSERT_TRUE(main.RunOne());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0],
            "ask:Found a new version of the program: 1.3.5.254, start downloading?\r\n\r\n- faster scans\r\n\r\n"
            "You can also manually download the new version of the program and see the list of changes on the "
            "official website.");
}

TEST_F(WebUpdateTest, AFileWithOnlyTheBuildGivesTheShortInformation) {
  LoopbackServer server(Files({{"/Zelvar.upd", "254"}}));
  RUpdateOffer offer;
  // The build number alone is enough for an offer. With no version to name, the user gets a notice
  // instead of a question.
  ASSERT_TRUE(FindUpdateOffer("253", server.Base(), "Zelvar.upd", "UpdateInfo_ru.upd", offer));
  TWebUpdate checker("253", server.Base(), "Zelvar.upd", "UpdateInfo_ru.upd", "UpdateInfo_en.upd", 0, main.Poster());
  EXPECT_FALSE(checker.ShowNewVersion(offer));
  EXPECT_EQ(ui.shown, std::vector<std::string>{"info:Найдена новая версия программы. Вы можете скачать её и "
                                               "ознакомится со списком изменений на официальном сайте."});
}

TEST_F(WebUpdateTest, NothingIsOfferedForTheSameBuildANonNumberOrADeadSite) {
  // Build 253 is not newer than 253, and "latest" is not a number, so the higher version on the
  // line after it does not count.
  LoopbackServer server(Files({{"/same.upd", "253\n1.3.4.253\n"}, {"/junk.upd", "latest\n9.9.9.999\n"}}));
  RUpdateOffer offer;
  EXPECT_FALSE(FindUpdateOffer("253", server.Base(), "same.upd", "x", offer));
  EXPECT_FALSE(FindUpdateOffer("253", server.Base(), "junk.upd", "x", offer));
  EXPECT_FALSE(FindUpdateOffer("253", "http://127.0.0.1:9/", "Zelvar.upd", "x", offer));
}

TEST_F(WebUpdateTest, ACheckerDestroyedWhileItsWorkerWaitsDeliversNothing) {
  std::mutex gate;
  // The handler uses the gate by reference, so the gate is declared before the server and
  // destroyed after it.
  gate.lock();  // the server answers only once the checker is gone
  LoopbackServer server([&](const std::string&) {
    std::lock_guard<std::mutex> wait(gate);
    return std::string("254\n1.3.5.254\n");
  });
  {
    TWebUpdate checker("253", server.Base(), "Zelvar.upd", "UpdateInfo_ru.upd", "UpdateInfo_en.upd", 1, main.Poster());
    checker.Start();
    // Gives the worker time to reach the server, so that the checker is destroyed in the middle of
    // a request.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  gate.unlock();
  main.RunOne(std::chrono::seconds(2));  // a task may come, but it must show nothing
  EXPECT_TRUE(ui.shown.empty());
}

}  // namespace
}  // namespace zelvar
