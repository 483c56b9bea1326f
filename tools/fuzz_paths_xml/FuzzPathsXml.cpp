// Any text as a client's paths.xml through the analysis of the scan, with and without the
// update server's copy as the reference. The client folder does not exist, so the
// analysis judges the text alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/ClientFacts.h"
#include "core/TextLines.h"
#include "scanner/PathsXmlAnalysis.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)zelvar::IsJudgeablePathsXml(zelvar::SplitLinesOwned(text));
  (void)zelvar::TextAfterMarker(text, "<Path>./res_mods/");
  for (const bool reference : {false, true}) {
    zelvar::RPathsXML xml;
    xml.Lines = zelvar::SplitLinesOwned(text);
    zelvar::RPathsXmlContext context;
    context.ClientPath = "/nonexistent-zelvar-fuzz/client/";
    context.WinePrefix = "/nonexistent-zelvar-fuzz/prefix/";
    if (reference) context.Reference = text.substr(0, text.size() / 2);
    (void)zelvar::AnalysePathsXML(xml, context);
  }
  return 0;
}
