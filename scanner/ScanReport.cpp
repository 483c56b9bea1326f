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

json ListJson(const RList& list) {
  return json{{"Found", list.Found},       {"Name", list.Name},
              {"Folder", list.Folder},     {"Files", list.Files.Items},
              {"Folders", list.Folders.Items}, {"Size", list.Size},
              {"ReadErrors", ReadErrorsJson(list.ReadErrors)}};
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
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else {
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

json MakeScanReport(int result, const RWOTInfo& client, const RMods& mods) {
  json report = json::object();
  report["result"] = result;
  report["client"] = json(ClientRecordToJson(client));
  for (const RCategory& category : kCategories)
    report[category.Field] = category.List != nullptr ? ListJson(mods.*category.List) : PathsXmlJson(mods.ModifiedPathsXML);
  return report;
}

std::string ScanReportText(const json& report) {
  return report.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

std::string RenderTreeText(const TScanTree& tree) {
  std::string out;
  for (std::size_t i = 0; i < tree.Nodes.size(); ++i)
    if (tree.Nodes[i].Parent < 0) RenderNode(tree, static_cast<int>(i), 0, out);
  return out;
}

}  // namespace zelvar
