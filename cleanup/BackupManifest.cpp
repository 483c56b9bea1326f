/*
 * Writes a backup's description as JSON and reads it back. BackupManifestText builds the document,
 * and ParseBackupManifest checks it field by field, stopping at the first wrong one with a reason.
 * Native paths and link targets pass through PutText and TakeText, times through UtcTimeText and
 * ParseUtcTimeText; the two halves of a pair must change together, as one reads what the other
 * wrote. Optional facts are told by whether their key is there at all.
 */
#include "cleanup/BackupManifest.h"

#include <chrono>
#include <cstdio>

#include "core/Base64.h"
#include "core/Utf8.h"

namespace zelvar {

namespace {

using Json = nlohmann::ordered_json;

// JSON holds only UTF-8: other bytes go beside it in Base64, exactly.
void PutText(Json& object, const char* key, const std::string& text) {
  // Valid text takes one key. The bytes 0x61 0xEC are not UTF-8, so they give "a" with a
  // replacement character under key and the exact "Yew=" under key + "Base64".
  if (IsValidUtf8(text)) {
    object[key] = text;
    return;
  }
  std::string readable;
  for (std::size_t i = 0; i < text.size();) {
    // DecodeUtf8 moves i forward itself, which is why the loop has no step of its own.
    const char32_t c = DecodeUtf8(text, i);
    AppendUtf8(readable, c == kInvalidCodePoint ? char32_t{0xFFFD} : c);
  }
  object[key] = readable;
  object[std::string(key) + "Base64"] = Base64Encode(text);
}

// Leaves out untouched when it returns false.
bool TakeText(const Json& object, const char* key, std::string& out) {
  const std::string exact = std::string(key) + "Base64";
  // The exact form wins, since the plain text beside it has lost bytes. When it is there but
  // broken the read fails, because falling back would give a path that names another file.
  if (const auto it = object.find(exact); it != object.end()) {
    if (!it->is_string()) return false;
    auto bytes = Base64Decode(it->get<std::string>());
    if (!bytes) return false;
    out = std::move(*bytes);
    return true;
  }
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// Takes digits alone, no sign or blank; value means something only when this returns true.
bool DigitsAt(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    // Callers ask for nine digits at most, and 999999999 still fits an int.
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::string UtcTimeText(std::int64_t unixNs) {
  using namespace std::chrono;
  const sys_time<nanoseconds> moment{nanoseconds(unixNs)};
  // Rounds towards the earlier day, so moments before 1970 keep a positive time of day: -1 ns
  // becomes 1969-12-31T23:59:59.999999999Z.
  const auto day = floor<days>(moment);
  const year_month_day date{day};
  const hh_mm_ss<nanoseconds> time{moment - day};
  // Signed 64-bit nanoseconds span the years 1677 to 2262, so the year has four digits and the
  // text 30 characters.
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%09lldZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                static_cast<long long>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
  return text;
}

std::optional<std::int64_t> ParseUtcTimeText(std::string_view text) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // The length is tested first because the tests after it read fixed positions.
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' ||
      text.back() != 'Z' || !DigitsAt(text, 0, 4, y) || !DigitsAt(text, 5, 2, mo) || !DigitsAt(text, 8, 2, d) ||
      !DigitsAt(text, 11, 2, h) || !DigitsAt(text, 14, 2, mi) || !DigitsAt(text, 17, 2, s))
    return std::nullopt;
  std::int64_t fraction = 0;
  if (text.size() > 20) {
    // 21 counts the 19 characters up to the seconds, the point and the Z. "2026-12-25T02:30:00.5Z"
    // has 22 characters, so one digit.
    const std::size_t digits = text.size() - 21;
    if (text[19] != '.' || digits == 0 || digits > 9) return std::nullopt;
    int value = 0;
    if (!DigitsAt(text, 20, digits, value)) return std::nullopt;
    fraction = value;
    // Scales to nanoseconds: the single digit 5 is multiplied by ten eight times and gives
    // 500000000.
    for (std::size_t i = digits; i < 9; ++i) fraction *= 10;
  }
  const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
  // ok() refuses dates such as February 30. A seconds value of 60 is let through and counts as the
  // start of the next minute.
  if (!date.ok() || h > 23 || mi > 59 || s > 60) return std::nullopt;
  const auto moment = sys_days(date) + hours(h) + minutes(mi) + seconds(s);
  return duration_cast<nanoseconds>(moment.time_since_epoch()).count() + fraction;
}

std::string BackupManifestText(const RBackupManifest& manifest) {
  Json root;
  root["Version"] = manifest.Version;
  root["Client"] = manifest.Client;
  root["Created"] = UtcTimeText(manifest.CreatedNs);
  Json entries = Json::array();
  for (const RManifestEntry& e : manifest.Entries) {
    Json entry;
    // Written without a Base64 form: the names TBackupItemList collects are UTF-8 already.
    entry["Entry"] = e.Entry;
    PutText(entry, "Path", e.Path);
    entry["Size"] = e.Size;
    // The missing key is how the parser learns that no time is known; a zero would read as 1970.
    if (e.HasTime) entry["MTime"] = UtcTimeText(e.ModifiedNs);
    entry["Mode"] = e.Mode;
    // The key alone marks the entry as a link when read back, so it is written even for an empty
    // target.
    if (e.IsLink) PutText(entry, "Link", e.Link);
    entries.push_back(std::move(entry));
  }
  root["Entries"] = std::move(entries);
  if (!manifest.Moves.empty()) {
    Json moves = Json::array();
    for (const RManifestMove& m : manifest.Moves) {
      Json move;
      PutText(move, "From", m.From);
      PutText(move, "To", m.To);
      moves.push_back(std::move(move));
    }
    root["Moves"] = std::move(moves);
  }
  if (!manifest.MadeFolders.empty()) {
    Json folders = Json::array();
    for (const std::string& folder : manifest.MadeFolders) {
      // Each folder is an object, not a bare string, because PutText may need a second key for the
      // exact bytes.
      Json made;
      PutText(made, "Path", folder);
      folders.push_back(std::move(made));
    }
    root["MadeFolders"] = std::move(folders);
  }
  // The client record may carry a path that is not UTF-8; it is shown, not restored from.
  return root.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
}

std::optional<RBackupManifest> ParseBackupManifest(std::string_view text, std::string& error) {
  // The last argument turns exceptions off; broken JSON comes back as a discarded value, tested
  // next.
  const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "the backup's description is not JSON";
    return std::nullopt;
  }
  RBackupManifest manifest;
  const auto version = root.find("Version");
  // The type is tested before get, which throws on a value of another type such as a string.
  if (version == root.end() || !version->is_number_integer() || version->get<int>() != 1) {
    error = "the backup's description is of an unknown version";
    return std::nullopt;
  }
  // The client record is optional: without an object here the manifest keeps its empty one.
  if (const auto client = root.find("Client"); client != root.end() && client->is_object()) manifest.Client = *client;
  const auto created = root.find("Created");
  std::optional<std::int64_t> createdNs;
  // Stays empty when the time is missing, no string or of another form; all three are refused
  // together below.
  if (created != root.end() && created->is_string()) createdNs = ParseUtcTimeText(created->get<std::string>());
  const auto entries = root.find("Entries");
  if (!createdNs || entries == root.end() || !entries->is_array()) {
    error = "the backup's description lacks its time or its entries";
    return std::nullopt;
  }
  manifest.CreatedNs = *createdNs;
  for (const Json& item : *entries) {
    RManifestEntry e;
    // The order matters: contains comes before each [], since on a const object [] needs the key
    // to exist. TakeText fills e.Path on the way, and the unsigned test refuses a negative size or
    // mode.
    const bool named = item.is_object() && item.contains("Entry") && item["Entry"].is_string() &&
                       TakeText(item, "Path", e.Path) && item.contains("Size") && item["Size"].is_number_unsigned() &&
                       item.contains("Mode") && item["Mode"].is_number_unsigned();
    if (!named) {
      error = "an entry of the backup's description lacks its name, path, size or mode";
      return std::nullopt;
    }
    e.Entry = item["Entry"].get<std::string>();
    e.Size = item["Size"].get<std::uint64_t>();
    e.Mode = item["Mode"].get<std::uint32_t>();
    if (const auto time = item.find("MTime"); time != item.end()) {
      const auto ns = time->is_string() ? ParseUtcTimeText(time->get<std::string>()) : std::nullopt;
      // A missing time is fine, but one that cannot be read refuses the whole description, so a
      // restore does not silently lose it.
      if (!ns) {
        error = "the entry " + e.Entry + " has a time of another form";
        return std::nullopt;
      }
      e.HasTime = true;
      e.ModifiedNs = *ns;
    }
    // Either key makes the entry a link; TakeText then decides whether its value can be used.
    if (item.contains("Link") || item.contains("LinkBase64")) {
      if (!TakeText(item, "Link", e.Link)) {
        error = "the entry " + e.Entry + " has a link target of another form";
        return std::nullopt;
      }
      e.IsLink = true;
    }
    manifest.Entries.push_back(std::move(e));
  }
  // No key means no moves, as BackupManifestText leaves an empty list out; a key with anything but
  // an array is an error.
  if (const auto moves = root.find("Moves"); moves != root.end()) {
    if (!moves->is_array()) {
      error = "the backup's description has its moves in another form";
      return std::nullopt;
    }
    for (const Json& item : *moves) {
      RManifestMove m;
      if (!item.is_object() || !TakeText(item, "From", m.From) || !TakeText(item, "To", m.To)) {
        error = "a move of the backup's description lacks its From or To";
        return std::nullopt;
      }
      manifest.Moves.push_back(std::move(m));
    }
  }
  if (const auto folders = root.find("MadeFolders"); folders != root.end()) {
    if (!folders->is_array()) {
      error = "the backup's description has its made folders in another form";
      return std::nullopt;
    }
    for (const Json& item : *folders) {
      std::string path;
      // Expects the object form that BackupManifestText writes, such as
      // {"Path":"/games/wot/zelvar-safe-mode/"}.
      if (!item.is_object() || !TakeText(item, "Path", path)) {
        error = "a made folder of the backup's description lacks its path";
        return std::nullopt;
      }
      manifest.MadeFolders.push_back(std::move(path));
    }
  }
  return manifest;
}

}  // namespace zelvar
