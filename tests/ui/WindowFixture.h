// A main window over a demo client in a temporary Wine prefix, with every network feature
// off and the settings file, the log and the backup in the temporary folder.
#pragma once

#include "context/RunContext.h"
#include "core/Language.h"
#include "tests/support/OfflineSettings.h"
#include "tests/ui/UiTestSupport.h"
#include "tools/demo_client/DemoClient.h"
#include "ui/MainWindow.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zelvar::test {

class WindowFixture : public testing::Test {
 protected:
  void SetUp() override {
    context_.SevenZipLibrary = "/usr/lib/p7zip/7z.so";
    context_.Language = kEnglish;
    RSettingsGlobals& s = context_.Settings;
    // Replaces the whole settings through the reference, so it must precede the two paths below or
    // it would wipe them.
    s = test::OfflineSettings();
    s.BackupFileName = (temp_.Path() / "backups" / "Backup.zip").string();
    s.GameFileName = (temp_.Path() / "nowhere" / "WorldOfTanks.exe").string();
  }
  void TearDown() override { window_.reset(); }

  // The client is made on the first call and reused afterwards, so the file count matters only
  // then. A test that wants bulk files must ask for them before anything else calls this, such as
  // ClientExe() or OpenScanned().
  const demo::RDemoClient& Demo(std::int64_t bulkFiles = 0) {
    if (!demo_)
      demo_ =
          std::make_unique<demo::RDemoClient>(demo::MakeDemoClient({temp_.Path() / "prefix", bulkFiles, 0, "demo"}));
    return *demo_;
  }
  std::string ClientExe() { return (Demo().ClientDir / "WorldOfTanks.exe").string(); }
  std::string SettingsFile() const { return (temp_.Path() / "Zelvar.json").string(); }

  TMain& Open() {
    RMainOptions options;
    options.SettingsFile = SettingsFile();
    options.LogFile = (temp_.Path() / "zelvar_debug.log").string();
    options.StartUpdateChecker = false;
    // On a second call the new window is built before the old one is destroyed, and references
    // from the earlier call then dangle.
    window_ = std::make_unique<TMain>(context_, options);
    window_->PanelMinimumMs = 0;
    window_->show();
    return *window_;
  }
  // The window scanning the demo client as the Scan button does.
  TMain& OpenScanned() {
    // Set before the window is built, in place of the path under "nowhere" that SetUp gave.
    context_.Settings.GameFileName = ClientExe();
    TMain& w = Open();
    w.bScanClick();
    EXPECT_EQ(w.ClientState(), 3);
    return w;
  }

  template <class T = QAbstractButton>
  T* Control(const char* name) const {
    // Needs an open window. A missing control fails the test without ending it and returns null,
    // so callers must check before using it.
    T* control = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  std::string RootCaption() const {
    const TScanTree& tree = window_->Tree()->Components()->Tree();
    return tree.Empty() ? std::string() : tree.Nodes[0].Caption;
  }

  // The order matters: the window, declared last, is destroyed first, while the context, the
  // interface and the folder it works with still exist.
  TTempFolder temp_;
  RRunContext context_;
  TScriptedInterface ui_;
  std::unique_ptr<demo::RDemoClient> demo_;
  std::unique_ptr<TMain> window_;

 private:
};

}  // namespace zelvar::test
