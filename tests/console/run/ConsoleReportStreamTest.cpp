// The report written as it is made must be the very bytes of the whole document's dump.
#include "console/ConsoleReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/PathText.h"
#include "client/WOTInfoReader.h"
#include "platform/FsPath.h"
#include "scanner/ModsScaner.h"
#include "scanner/ScanReport.h"
#include "tests/support/DemoClientRun.h"

namespace zelvar {
namespace {

class ConsoleReportStreamTest : public test::TDemoClientRun {};

TEST_F(ConsoleReportStreamTest, TheWrittenReportIsTheFormerDocumentByteForByte) {
  // Names the plain fast path must not take: a quote, a backslash, a control byte, a byte
  // that is not UTF-8, and Cyrillic.
  const auto mods = client.ClientDir / "mods" / "1.26.1.0";
#ifdef _WIN32
  // Windows names take no quote, backslash or control byte, and are UTF-16.
  const char* names[] = {"it's a \xe2\x80\x9cmod\xe2\x80\x9d.wotmod", "a&b;c.wotmod", "мод.wotmod"};
#else
  const char* names[] = {"quote\"d.wotmod", "back\\slash.wotmod", "tab\tand\x01.wotmod", "bad\xff\xfe.wotmod",
                         "мод.wotmod"};
#endif
  for (const std::string name : names) std::ofstream(FsPath(Utf8Path(mods) + "/" + name)) << "x";
  context.Settings.ConnectToGameServer = false;
  context.Settings.DownloadExtendedList = false;
  context.Settings.SendStatistics = false;
  const RWOTInfo info = GetWOTInfo(client.ClientDir.string());
  const RScanOutcome scan = ScanClient(info, ScanOptionsFrom(context.Settings, context.Language));
  ASSERT_EQ(scan.Code, scFound);
  ASSERT_GT(scan.Mods.ModsFolder.Files.Count(), 5);

  RCleanupResult cleanup;
  cleanup.BackupAsked = true;
  cleanup.ArchivePath = "/backup.zip";
  cleanup.Deleted = true;
  cleanup.Deletion.Log.Removed = {"/a", "/b\"c"};
  cleanup.Deletion.Log.Failed = {{"/d", "busy"}};
  for (const bool dryRun : {false, true}) {
    RConsoleReport run;
    run.Result = scFound;
    run.DryRun = dryRun;
    run.BackupAsked = dryRun;
    run.BackupFileName = "/backup.zip";
    run.Cleanup = dryRun ? &cleanup : nullptr;
    run.Unanswered = {"question?"};
    const std::string target = t.Path(dryRun ? "dry.json" : "report.json");
    ASSERT_EQ(WriteConsoleReport({ReportWay::Create, target, {}}, run, info, scan.Mods, context.Language), "");
    std::ifstream in(target, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), ScanReportText(MakeConsoleReport(run, info, scan.Mods)) + "\n");
  }
}

}  // namespace
}  // namespace zelvar
