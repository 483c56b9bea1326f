#include "console/ReportTarget.h"

#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "core/Language.h"
#include "platform/DirectoryWalker.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zelvar {

namespace fs = std::filesystem;

namespace {

// Reads no further than the top level needs: the keys of the outermost object, until they
// show one of the two shapes.
class TTopLevelKeys final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool Matched() const { return matched_; }

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override { return ++depth_ == 1 || depth_ > 1; }
  bool end_object() override { return --depth_ >= 0; }
  bool start_array(std::size_t) override { return depth_++ > 0; }
  bool end_array() override { return --depth_ >= 0; }
  bool key(string_t& name) override {
    if (depth_ != 1) return true;
    scan_ += name == "result" || name == "client" ? 1 : 0;
    restore_ += name == "Restore" || name == "ClientPath" ? 1 : 0;
    matched_ = scan_ == 2 || restore_ == 2;
    return !matched_;  // enough is known
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool Value() const { return depth_ > 0; }  // a bare value is no report
  int depth_ = 0;
  int scan_ = 0;
  int restore_ = 0;
  bool matched_ = false;
};

std::string Refused(const std::string& path, const std::string& why) { return path + ": " + why; }

// The file a name leads to: links along the way and at its end followed, "." and ".."
// folded; what does not exist yet stays as written below the last folder that does.
std::string FinalPath(const std::string& target) {
  std::error_code ec;
  const fs::path final = fs::weakly_canonical(FsPath(AbsolutePath(target)), ec);
  return ec ? LexicallyNormal(AbsolutePath(target)) : Utf8Path(final);
}

bool SameFile(const std::string& a, const std::string& b) {
  if (b.empty()) return false;
  if (LexicallyNormal(a) == LexicallyNormal(FinalPath(b))) return true;
  std::error_code ec;
  return fs::equivalent(FsPath(a), FsPath(b), ec) && !ec;
}

// The client's folder and its cache folder, as written and as real folders.
bool InClientsWorld(const std::string& path, const RWOTInfo& client) {
  std::vector<std::string> roots;
  if (!client.ClientPath.empty()) roots.push_back(client.ClientPath);
  if (!client.PreferencesXML.empty()) roots.push_back(ContainingFolder(client.PreferencesXML));
  if (TGameWorld(roots, {}).Holds(path)) return true;
  for (const std::string& file : ClientMainFiles(client))
    if (SameFile(path, file)) return true;
  return false;
}

}  // namespace

bool IsZelvarReport(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) return false;
  TTopLevelKeys keys;
  nlohmann::json::sax_parse(in, &keys);
  return keys.Matched();
}

RReportTarget JudgeReportTarget(const std::string& target, const RReportContext& context) {
  if (target.empty()) return {ReportWay::Refused, {}, Tr("файл отчёта не назван", "no report file is named")};
  if (target == "-") return {ReportWay::StandardOutput, target, {}};
  // A device or pipe as named (/dev/fd/63 of a shell's >(...) leads to no path of its own).
  std::error_code ec;
  const fs::file_type followed = fs::status(FsPath(target), ec).type();
  if (!ec && followed != fs::file_type::not_found && followed != fs::file_type::regular &&
      followed != fs::file_type::directory)
    return {ReportWay::InPlace, target, {}};
  const std::string path = FinalPath(target);
  auto refuse = [&](const std::string& why) { return RReportTarget{ReportWay::Refused, path, Refused(target, why)}; };

  for (const std::string& archive : context.Archives)
    if (!archive.empty() && SameFile(path, archive))
      return refuse(Tr("это архив бэкапа этого же запуска", "it is the backup archive of this same run"));

  switch (KindOfPath(path)) {
    case PathKind::Missing: break;
    case PathKind::Folder: return refuse(Tr("это папка", "it is a folder"));
    case PathKind::Other: return {ReportWay::InPlace, path, {}};
    case PathKind::File:
    case PathKind::Link:  // a link whose target is not there: a new file through it is no safer
      if (context.Client != nullptr && InClientsWorld(path, *context.Client))
        return refuse(Tr("файл клиента или его кэша не заменяется отчётом",
                         "a file of the client or of its cache is never replaced by the report"));
      if (KindOfPath(path) == PathKind::Link)
        return refuse(Tr("это ссылка, которая никуда не ведёт", "it is a link that leads nowhere"));
      if (IsZelvarReport(path) || context.OverwriteConfirmed) return {ReportWay::Replace, path, {}};
      return refuse(Tr("файл уже есть и не является отчётом Zelvar; заменить его разрешает --report-overwrite",
                       "the file exists and is not a report of Zelvar's; --report-overwrite allows replacing it"));
  }
  if (context.Client != nullptr && InClientsWorld(path, *context.Client))
    return refuse(Tr("отчёт не пишется в папку клиента или его кэша",
                     "the report is not written into the client's folder or its cache folder"));
  // parent_path keeps a drive's root whole ("C:/"), as a folder path of ours would not.
  if (!fs::is_directory(FsPath(path).parent_path(), ec))
    return refuse(Tr("нет такой папки", "its folder does not exist"));
  return {ReportWay::Create, path, {}};
}

std::string ReportRefusedText(const RReportTarget& target) {
  return Tr("Отчёт сюда не пишется, ничего не сделано: ", "The report may not go there; nothing was done: ") +
         target.Refusal;
}

}  // namespace zelvar
