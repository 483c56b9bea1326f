// The server-information window's value: the texts of the last check, English in both languages.
#include "frontend/ServerInfoState.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

TEST(ServerInfoState, BeforeAnyCheckTheRootSaysNotLoadedAndEveryGroupHoldsNotFound) {
  // A default RWOTUpdate stands for no check made yet.
  const RServerInfoState state = ServerInfoStateOf(RWOTUpdate{}, 0);
  EXPECT_EQ(state.Heading, "Список актуальных файлов клиента с сервера игры: ");
  EXPECT_EQ(state.Root.Text, "Client information not loaded");
  EXPECT_TRUE(state.Root.Expanded);
  ASSERT_EQ(state.Root.Children.size(), 10u);
  EXPECT_EQ(state.Root.Children[0].Text, "Client version: unknown");
  EXPECT_EQ(state.Root.Children[5].Text, "Repository: not found");
  // Children 6 to 9 are the file groups; an empty one holds a single "Not found" line and starts
  // collapsed.
  for (std::size_t g = 6; g < 10; ++g) {
    ASSERT_EQ(state.Root.Children[g].Children.size(), 1u);
    EXPECT_EQ(state.Root.Children[g].Children[0].Text, "Not found");
    EXPECT_FALSE(state.Root.Children[g].Expanded);
  }
  EXPECT_TRUE(state.CanCollapse && state.CanExpand);
}

TEST(ServerInfoState, AGroupOfThreeFilesHoldsEachPathWithItsSize) {
  RWOTUpdate u;
  // The line breaks and the spaces around the version must not reach the title, and "#456" becomes
  // "build 456".
  u.ServerVersionXML = "<version.xml>\r\n  <version> 1.2.3 #456 </version>\r\n</version.xml>";
  // 1536 / 1024 gives 1.50 Kb, and 3 << 20 is 3145728 bytes, or 3.00 MB; the zero size checks that
  // an empty file still gets its line.
  u.Locale.Files = {{"a.txt", 1536}, {"b/c.pkg", 0}, {"d.exe", 3 << 20}};
  const RServerInfoState state = ServerInfoStateOf(u, 1);
  EXPECT_EQ(state.Root.Text, "Client 1.2.3 build 456");
  const RServerInfoNode& locale = state.Root.Children[7];
  EXPECT_EQ(locale.Text, "Locale-files");
  ASSERT_EQ(locale.Children.size(), 3u);
  EXPECT_EQ(locale.Children[0].Text, "a.txt (1.50 Kb)");
  EXPECT_EQ(locale.Children[2].Text, "d.exe (3.00 MB)");
}

TEST(ServerVersionText, TakesTheFirstVersionElementWithItsBuildMark) {
  EXPECT_EQ(ServerVersionText("<version> v.1.26.1.0 #546 </version>"), "v.1.26.1.0 build 546");
  // Only the first # turns into "build"; a later one stays as it is.
  EXPECT_EQ(ServerVersionText("<version>1.0 #1 #2</version>"), "1.0 build 1 #2");
  EXPECT_EQ(ServerVersionText("<meta>1.0</meta>"), "");
  // Without a closing tag, the rest of the text is taken.
  EXPECT_EQ(ServerVersionText("<version>1.0"), "1.0");
}

}  // namespace
}  // namespace zelvar
