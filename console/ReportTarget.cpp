#include "console/ReportTarget.h"

#include "client/ClientMainFiles.h"
#include "client/GameWorld.h"
#include "client/PathText.h"
#include "core/FolderPath.h"
#include "core/Texts.h"
#include "platform/DirectoryWalker.h"
#include "platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <iterator>
#include <memory>
#include <system_error>

namespace zelvar {

namespace {

// The bytes of an open file as an input iterator, read a block at a time, for the JSON
// reader; the default one is the end.
class TFileBytes {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TFileBytes() = default;
  explicit TFileBytes(TFile& file) : state_(std::make_shared<RState>()) {
    state_->File = &file;
    Fill();
  }
  reference operator*() const { return state_->Block[state_->At]; }
  TFileBytes& operator++() {
    if (++state_->At == state_->Size) Fill();
    return *this;
  }
  TFileBytes operator++(int) {
    TFileBytes before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TFileBytes& other) const { return AtEnd() == other.AtEnd(); }

 private:
  struct RState {
    TFile* File = nullptr;
    std::array<char, 65536> Block{};
    std::size_t Size = 0, At = 0;
  };
  bool AtEnd() const { return !state_ || state_->Size == 0; }
  void Fill() {
    std::error_code error;
    const std::optional<std::size_t> read = state_->File->Read(state_->Block.data(), state_->Block.size(), error);
    state_->Size = read.value_or(0);
    state_->At = 0;
  }
  std::shared_ptr<RState> state_;
};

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

// The file a name leads to: links at its end followed (a few hops at most), its folder's
// links resolved, "." and ".." folded. What is not there yet stays as written.
std::string FinalPath(const std::string& target) {
  std::string path = AbsolutePath(target);
  for (int hop = 0; hop < 16 && KindOfPath(path) == PathKind::Link; ++hop) {
    std::error_code error;
    const std::optional<std::string> text = LinkTargetOf(path, error);
    if (!text) break;
    path = AbsolutePath(JoinPath(ExtractFilePath(path), *text));
  }
  return RealEntry(path);
}

bool SameFile(const std::string& a, const std::string& b) {
  return !b.empty() && (LexicallyNormal(a) == LexicallyNormal(FinalPath(b)) || IsSameEntry(a, b));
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
  std::error_code error;
  TFile file = TFile::Open(path, TFile::Access::Read, error);
  if (!file.IsOpen()) return false;
  TTopLevelKeys keys;
  nlohmann::json::sax_parse(TFileBytes(file), TFileBytes(), &keys);
  return keys.Matched();
}

RReportTarget JudgeReportTarget(const std::string& target, const RReportContext& context) {
  if (target.empty()) return {ReportWay::Refused, {}, Text(sReportNotNamed, context.Language)};
  if (target == "-") return {ReportWay::StandardOutput, target, {}};
  // A device or pipe as named (/dev/fd/63 of a shell's >(...) leads to no path of its own).
  if (KindOfPathFollowing(target) == PathKind::Other) return {ReportWay::InPlace, target, {}};
  const std::string path = FinalPath(target);
  auto refuse = [&](const std::string& why) { return RReportTarget{ReportWay::Refused, path, Refused(target, why)}; };

  for (const std::string& archive : context.Archives)
    if (!archive.empty() && SameFile(path, archive)) return refuse(Text(sReportIsTheArchive, context.Language));

  switch (KindOfPath(path)) {
    case PathKind::Missing: break;
    case PathKind::Folder: return refuse(Text(sReportIsAFolder, context.Language));
    case PathKind::Other: return {ReportWay::InPlace, path, {}};
    case PathKind::File:
    case PathKind::Link:  // a link whose target is not there: a new file through it is no safer
      if (context.Client != nullptr && InClientsWorld(path, *context.Client))
        return refuse(Text(sReportIsClientFile, context.Language));
      if (KindOfPath(path) == PathKind::Link) return refuse(Text(sReportIsDeadLink, context.Language));
      if (IsZelvarReport(path) || context.OverwriteConfirmed) return {ReportWay::Replace, path, {}};
      return refuse(Text(sReportIsForeignFile, context.Language));
  }
  if (context.Client != nullptr && InClientsWorld(path, *context.Client))
    return refuse(Text(sReportInClientFolder, context.Language));
  // With its separator: a drive's root stays whole ("C:/").
  if (!DirectoryExists(ExtractFilePath(path))) return refuse(Text(sReportFolderMissing, context.Language));
  return {ReportWay::Create, path, {}};
}

std::string ReportRefusedText(const RReportTarget& target, unsigned language) {
  return TextWith(sReportRefused, language, {target.Refusal});
}

}  // namespace zelvar
