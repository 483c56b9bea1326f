#include "core/FolderPath.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(FolderPath, TrailingSeparatorsGoButTheRootStays) {
  EXPECT_EQ(WithoutTrailingSeparators("/games/wot//"), "/games/wot");
  EXPECT_EQ(WithoutTrailingSeparators("/games/wot"), "/games/wot");
  EXPECT_EQ(WithoutTrailingSeparators("///"), "/");
  EXPECT_EQ(WithoutTrailingSeparators(""), "");
}

TEST(FolderPath, ContainingFolderAsSystemCallsTakeIt) {
  EXPECT_EQ(ContainingFolder("/games/wot/paths.xml"), "/games/wot");
  EXPECT_EQ(ContainingFolder("/paths.xml"), "/");
  EXPECT_EQ(ContainingFolder("paths.xml"), ".");
  EXPECT_EQ(ContainingFolder("/games/wot/"), "/games/wot");
}

}  // namespace
}  // namespace zelvar
