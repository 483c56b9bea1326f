// A fixture for console runs in-process: a fresh demo client in a temporary folder, and
// the process-wide state a real run starts from (built-in settings, no server data, the
// 7-Zip library the program would take, no stop request).
#pragma once

#include <gtest/gtest.h>

#include "client/PathText.h"
#include "core/ProcessState.h"
#include "integrity/WOTUpdate.h"
#include "platform/FsPath.h"
#include "platform/Terminal.h"
#include "settings/Globals.h"
#include "tests/support/RunContextForTests.h"
#include "tests/support/SevenZipForTests.h"
#include "tests/support/TempTree.h"
#include "tools/demo_client/DemoClient.h"

namespace zelvar::test {

class TDemoClientRun : public ::testing::Test {
 protected:
  void SetUp() override {
    demo::RDemoClientOptions options;
    options.Target = FsPath(t.Path(PrefixFolder()));
    client = demo::MakeDemoClient(options);
    Settings() = RSettingsGlobals{};
    Settings().BackupFileName = t.Path("Documents/Zelvar/Backup_stamp.zip");
    WOTUpdate() = RWOTUpdate{};
    SevenZipDllPath = SevenZipForTests();
    context = RunContextForTests(t.Path("Documents/Zelvar/Backup_stamp.zip"));
    ClearStopRequest();
  }

  // Where below the temporary folder the prefix goes.
  virtual std::string PrefixFolder() const { return "prefix"; }

  TempTree t;
  demo::RDemoClient client;
  RRunContext context;  // the console runs'
};

}  // namespace zelvar::test
