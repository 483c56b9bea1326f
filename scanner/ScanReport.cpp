/*
 * Turns a scan into a JSON report or an indented text tree. The JSON has two routes: build the
 * full document and dump it, or build an outline without file lists and stream it, taking the
 * lists straight from the scan result. The second route needs the same RMods in both steps, since
 * counts and sizes come from the outline but paths from RMods.
 */
#include "scanner/ScanReport.h"

#include "client/ClientRecordJson.h"

namespace zelvar {
namespace {

using nlohmann::json;

json ReadErrorsJson(const TReadErrors& errors) {
  json list = json::array();
  for (const RReadError& error : errors) list.push_back({{"Path", error.Path}, {"Error", error.Error}});
  return list;
}

// "Count" is every file found; "Files" holds the first of them when the cap cut the list
// ("Capped").
json ListJson(const RList& list, bool withFileLists) {
  // The keys stay, with empty arrays, even in an outline, since WriteList fills only the keys it
  // meets there.
  const std::vector<std::string> none;
  return json{{"Found", list.Found},
              {"Name", list.Name},
              {"Folder", list.Folder},
              {"Files", withFileLists ? list.Files.Paths() : none},
              {"Folders", withFileLists ? list.Folders.Paths() : none},
              {"Count", list.Files.Total()},
              {"Capped", list.Capped()},
              {"Size", list.Size},
              {"ReadErrors", ReadErrorsJson(list.ReadErrors)}};
}

// Null for an unknown field and for the category without a list, paths.xml; WriteScanReport then
// writes the outline's value as it is.
const RList* ListNamed(const std::string& field, const RMods& mods) {
  for (const RCategory& category : kCategories)
    if (category.List != nullptr && field == category.Field) return &(mods.*category.List);
  return nullptr;
}

void WritePaths(TJsonStream& out, const TFilesList& paths) {
  out.BeginArray();
  for (const std::string& path : paths) out.String(path);
  out.EndArray();
}

void WriteList(TJsonStream& out, const json& outline, const RList& list) {
  out.BeginObject();
  // The outline sets the keys and their order, the same as in a dump of it; its own Files and
  // Folders values are ignored.
  for (const auto& [key, value] : outline.items()) {
    out.Key(key);
    if (key == "Files")
      WritePaths(out, list.Files);
    else if (key == "Folders")
      WritePaths(out, list.Folders);
    else
      out.Value(value);
  }
  out.EndObject();
}

json PathsXmlJson(const RPathsXML& pathsXml) {
  json records = json::array();
  for (const RXMLRecord& record : pathsXml.Records) {
    records.push_back(
        {{"Line", record.Line}, {"External", record.External}, {"Path", record.Path}, {"IsFolder", record.IsFolder}});
    if (record.Outside) records.back()["Outside"] = true;
  }
  return json{{"Found", pathsXml.Found},
              {"Name", pathsXml.Name},
              {"FileName", pathsXml.FileName},
              {"Records", std::move(records)}};
}

const char* CheckBox(TCheckState state) {
  switch (state) {
    case TCheckState::Checked: return "[x] ";
    case TCheckState::Unchecked: return "[ ] ";
    case TCheckState::Partial: return "[~] ";
    case TCheckState::None: break;
  }
  return "";
}

// A file name may hold a line break or other control characters; shown raw they would
// make lines of their own.
void AppendVisible(std::string& out, const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would fail the test below,
    // so accented names would come out escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else {
      // A line break, 0x0a, becomes \x0a: the high half is 0, the low half 10, which is the digit
      // a.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
}

void RenderNode(const TScanTree& tree, int node, int depth, std::string& out) {
  const TScanTreeNode& n = tree.Nodes[node];
  out.append(static_cast<std::size_t>(depth) * 4, ' ');
  out += CheckBox(n.State);
  // A command line's reader wants the whole path of a file, not the window's short form.
  AppendVisible(out, n.Path.empty() ? n.Caption : n.Path);
  out += '\n';
  for (const RReadError& error : n.ReadErrors) {
    out.append(static_cast<std::size_t>(depth + 1) * 4, ' ');
    out += "! ";
    AppendVisible(out, error.Path + ": " + error.Error);
    out += '\n';
  }
  for (int child : n.Children) RenderNode(tree, child, depth + 1, out);
}

}  // namespace

json MakeScanReport(int result, const RWOTInfo& client, const RMods& mods, bool withFileLists) {
  json report = json::object();
  report["result"] = result;
  report["client"] = json(ClientRecordToJson(client));
  for (const RCategory& category : kCategories)
    report[category.Field] =
        category.List != nullptr ? ListJson(mods.*category.List, withFileLists) : PathsXmlJson(mods.ModifiedPathsXML);
  return report;
}

void WriteScanReport(TJsonStream& out, const json& outline, const RMods& mods) {
  out.BeginObject();
  for (const auto& [key, value] : outline.items()) {
    out.Key(key);
    // A category's key that holds something other than an object is written as found, since only
    // an object has keys to fill.
    if (const RList* list = ListNamed(key, mods); list != nullptr && value.is_object())
      WriteList(out, value, *list);
    else
      out.Value(value);
  }
  out.EndObject();
  out.Raw("\n");
}

std::string ScanReportText(const json& report) {
  return report.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

std::string RenderTreeText(const TScanTree& tree) {
  std::string out;
  // Only nodes without a parent start here; the rest are reached through Children, one level
  // deeper each time, so none is printed twice.
  for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
    if (tree.Nodes[i].Parent < 0) RenderNode(tree, static_cast<int>(i), 0, out);
  return out;
}

}  // namespace zelvar
