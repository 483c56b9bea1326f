#include "settings/Settings.h"

#include "core/FolderPath.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "settings/JsonReader.h"

#include <utility>

namespace zelvar {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Far above any settings file; a bigger one is not ours.
constexpr std::size_t kMaxFileSize = 4 * 1024 * 1024;

std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  RFileText file = ReadFileCapped(fileName, kMaxFileSize);
  if (file.Status != ReadStatus::Ok) return std::nullopt;
  return std::move(file.Text);
}

bool HasCurrentVersion(const SettingsJson& object) {
  const SettingsJson* version = FindDotted(object, "system.settingsfile.version");
  return version != nullptr && version->is_string() && version->get_ref<const std::string&>() == kSettingsFormatVersion;
}

}  // namespace

std::string DefaultSettingsFileName() {
  const std::string folder = IsPortableInstall() ? ExecutableDir() : ConfigDir();
  return folder.empty() ? std::string() : folder + "Zelvar.json";
}

TSettings::TSettings(std::string fileName, RSettingsGlobals& settings, std::uint16_t& language)
    : fileName_(std::move(fileName)),
      settings_(settings),
      language_(language),
      defaults_(MakeSettingsObject(settings, language)) {}

void TSettings::ReportBrokenFile(const std::string& where) {
  UI().ShowError(Text(sSettingsReadError, language_) + where);
  // The next save replaces the file; a copy keeps what the user may have typed by hand.
  std::error_code ignored;
  CopyFileTo(fileName_, fileName_ + ".broken", ignored);
}

void TSettings::Load() {
  defaultsUsed_ = true;
  // What a killed run left on its way to the file goes before the file is read.
  if (!fileName_.empty()) RemoveStaleTemporaryFiles(ContainingFolder(fileName_), FileNameOf(fileName_));
  if (!fileName_.empty() && KindOfPathFollowing(fileName_) != PathKind::Missing) {
    const std::optional<std::string> text = ReadWholeFile(fileName_);
    std::string_view json = text ? std::string_view(*text) : std::string_view();
    if (json.substr(0, kByteOrderMark.size()) == kByteOrderMark) json.remove_prefix(kByteOrderMark.size());
    RSOResult parsed;
    if (text)
      parsed = ParseSuperObject(json);
    else
      parsed.Error = true;  // unreadable: where it breaks is unknown
    if (parsed.Error) {
      ReportBrokenFile(
          "<" + parsed.Symbol + "> (" + std::to_string(parsed.Line) + ":" + std::to_string(parsed.Column) + ")" +
          (parsed.TooDeep ? TextWith(sSettingsTooDeep, language_, {std::to_string(kMaxJsonDepth)}) : std::string()));
      current_ = defaults_;
    } else if (SettingsJson data(*parsed.Data); HasCurrentVersion(data)) {
      current_ = std::move(data);
      defaultsUsed_ = false;
    } else {
      current_ = defaults_;  // another format: not one of its keys is trusted
    }
  } else if (!current_) {
    current_ = defaults_;
  }
  ReadSettings(*current_);
}

void TSettings::Save() {
  current_ = MakeSettingsObject(settings_, language_);
  if (fileName_.empty()) return;
  std::error_code error;
  if (fileName_.find('/') != std::string::npos && !CreateFolders(ContainingFolder(fileName_), error)) return;
  // ASCII only (every other character as \u escape), UTF-8 with a byte-order mark.
  const std::string text = std::string(kByteOrderMark) +
                           current_->dump(2, ' ', /*ensure_ascii=*/true, SettingsJson::error_handler_t::replace) + "\n";
  const RWriteResult written = WriteFileAtomically(fileName_, text);
  if (!written.Ok)
    throw ESettingsWriteError(TextWith(sSettingsWriteFailed, language_, {fileName_, written.Cause.message()}));
}

void TSettings::ReadSettings(const SettingsJson& object) {
  ReadSettingsObject(object, defaults_, settings_, language_);
}

}  // namespace zelvar
