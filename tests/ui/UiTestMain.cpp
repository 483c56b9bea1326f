// One application object for every test of the executable, on the offscreen platform.
#include "ui/ZelvarApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class TQtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    app_ = std::make_unique<zelvar::TZelvarApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[16] = "zelvar-ui-test";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<zelvar::TZelvarApplication> app_;
};

const testing::Environment* const kQt = testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
