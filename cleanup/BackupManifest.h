// The description a backup archive carries of itself, as its root entry
// "zelvar-backup.json": which client it came from, when it was made, and for every entry
// the native path it came from, so that a restore puts each file back where it was.
//
// {"Version":1,"Client":{...the client record...},"Created":"2026-12-25T02:30:00.000000000Z",
//  "Entries":[{"Entry":"WorldOfTanks/mods/a.wotmod","Path":"/games/wot/mods/a.wotmod",
//              "Size":123,"MTime":"2026-12-24T10:00:00.123456789Z","Mode":33188,
//              "Link":"target, only for a link stored as a link"}]}
//
// A backup made before a mods action also says what the action moves, so that the restore
// undoes it: "Moves":[{"From":"/games/wot/mods/1.26/a.wotmod","To":".../a.wotmod.disabled"}]
// (the file From is in the archive; To is where it went) and "MadeFolders":["/games/wot/
// zelvar-safe-mode/"] (folders the action makes, removed again when empty). Both are left out
// when empty, so other backups read as before.
//
// Times are UTC with nanoseconds; Mode holds the POSIX type and permission bits. A path or
// link target that is not UTF-8 keeps its exact bytes in "PathBase64" / "LinkBase64" beside
// a readable "Path" / "Link".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvar {

inline constexpr const char* kBackupManifestName = "zelvar-backup.json";

struct RManifestEntry {
  std::string Entry;  // the archive's entry name
  std::string Path;   // the native path it came from
  std::uint64_t Size = 0;
  bool HasTime = false;
  std::int64_t ModifiedNs = 0;  // Unix time in nanoseconds
  std::uint32_t Mode = 0;
  bool IsLink = false;
  std::string Link;  // the target text of a link

  friend bool operator==(const RManifestEntry&, const RManifestEntry&) = default;
};

struct RManifestMove {
  std::string From;  // native paths
  std::string To;
  friend bool operator==(const RManifestMove&, const RManifestMove&) = default;
};

struct RBackupManifest {
  int Version = 1;
  nlohmann::ordered_json Client = nlohmann::ordered_json::object();
  std::int64_t CreatedNs = 0;
  std::vector<RManifestEntry> Entries;
  std::vector<RManifestMove> Moves;
  std::vector<std::string> MadeFolders;
};

std::string BackupManifestText(const RBackupManifest& manifest);
// The manifest, or none with the reason in error (not JSON, another version, a field of
// the wrong kind).
std::optional<RBackupManifest> ParseBackupManifest(std::string_view text, std::string& error);

// "2026-12-25T02:30:00.123456789Z" and back; none for another form.
std::string UtcTimeText(std::int64_t unixNs);
std::optional<std::int64_t> ParseUtcTimeText(std::string_view text);

}  // namespace zelvar
