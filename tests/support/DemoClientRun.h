// A fixture for console runs in-process: a fresh demo client in a temporary folder, and
// the run context a real run starts from (built-in settings, no server data, the 7-Zip
// library the program would take), with no stop request.
#pragma once

#include <gtest/gtest.h>

#include "client/PathText.h"
#include "platform/FsPath.h"
#include "platform/Terminal.h"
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
