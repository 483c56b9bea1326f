// Writers of a scan for scripts and terminals: the JSON report and the tree as text.
#pragma once

#include "client/WOTInfo.h"
#include "scanner/JsonStream.h"
#include "scanner/ScanResult.h"
#include "scanner/ScanTree.h"

#include <nlohmann/json.hpp>

#include <string>

namespace zelvar {

// {"result", "client", then one object per category named by its RMods field}. Scripts
// rely on this shape: add keys, never rename or remove them.
// Without file lists, each category's "Files" and "Folders" are left empty: an outline for
// WriteScanReport to fill.
nlohmann::json MakeScanReport(int result, const RWOTInfo& client, const RMods& mods, bool withFileLists = true);

// Writes report (a document as MakeScanReport makes it, other keys added as they may be)
// the way ScanReportText would, with every category's "Files" and "Folders" taken from mods
// as they are written, never copied.
void WriteScanReport(TJsonStream& out, const nlohmann::json& outline, const RMods& mods);

// The report as indented text. Bytes that are not UTF-8 (a file name written in another
// code page) become U+FFFD instead of failing the whole report.
std::string ScanReportText(const nlohmann::json& report);

// The tree as indented lines: "[x] ", "[ ] " or "[~] " before each node with a check box,
// file leaves below their category. Control characters in captions are shown as \xNN.
std::string RenderTreeText(const TScanTree& tree);

}  // namespace zelvar
