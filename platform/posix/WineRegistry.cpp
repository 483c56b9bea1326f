// The registry of a Wine prefix: its user.reg and system.reg, read-only.
#include "platform/Registry.h"

#include "platform/CaseFold.h"
#include "platform/FileRead.h"
#include "platform/WinePrefix.h"
#include "platform/WineRegistryFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

namespace zelvar {
namespace fs = std::filesystem;
namespace {

// system.reg of a prefix with many programs is a few MiB; anything far beyond is not ours.
constexpr std::size_t kHiveFileCap = 64 * 1024 * 1024;
// Parsed hives stay while their files are unchanged; the oldest go past this total.
constexpr std::size_t kCacheBytes = 256 * 1024 * 1024;

using PHive = std::shared_ptr<const TWineHive>;

// The mutex guards the map, the byte total and the clock, but is released while a file is read and
// parsed. Two threads that miss on one path may both parse it; the later one replaces the entry.
class THiveCache {
 public:
  // The hive of a registry file; null when it is missing, too large or not a registry file.
  PHive Load(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    // The error_code overloads report failure without throwing, so a missing file gives null here
    // and adds no entry.
    const auto size = fs::file_size(file, ec);
    if (ec) return nullptr;
    // Size and time are taken before the read. If the file is replaced in between, the newer text
    // is stored under the old time, and the next Load sees the mismatch and parses again.
    const auto time = fs::last_write_time(file, ec);
    if (ec) return nullptr;
    {
      std::lock_guard lock(mutex_);
      if (auto it = entries_.find(path); it != entries_.end() && it->second.Size == size && it->second.Time == time)
        return it->second.Hive;
    }
    // Wine replaces these files by rename, so a read sees one whole version or the other.
    PHive hive;
    RFileText text = ReadFileCapped(path, kHiveFileCap);
    if (text.Status == ReadStatus::Ok)
      if (auto parsed = TWineHive::Parse(std::move(text.Text)))
        hive = std::make_shared<const TWineHive>(std::move(*parsed));
    std::lock_guard lock(mutex_);
    // Text that does not parse is entered too, with a null hive, so it is not parsed again while
    // its size and time stay the same.
    auto& entry = entries_[path];
    // A reloaded path gives back its earlier size first, so it is not counted twice; a new entry
    // starts at size 0.
    bytes_ -= std::min<std::size_t>(bytes_, entry.Size);
    entry = {static_cast<std::size_t>(size), time, hive, ++clock_};
    bytes_ += entry.Size;
    Evict(path);
    return hive;
  }

 private:
  struct REntry {
    std::size_t Size = 0;
    fs::file_time_type Time;
    PHive Hive;
    // Set when the hive is loaded and not renewed by a hit, so eviction goes by age of loading,
    // not by last use.
    std::uint64_t Stamp = 0;
  };

  // Call with mutex_ held. Five hives of 60 MiB make 300 MiB, over the 256 MiB total, so the
  // oldest goes and 240 MiB remain. The entry named by keep stays, and a dropped hive lives on
  // while a caller still holds its pointer.
  void Evict(const std::string& keep) {
    while (bytes_ > kCacheBytes && entries_.size() > 1) {
      auto oldest = entries_.end();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first != keep && (oldest == entries_.end() || it->second.Stamp < oldest->second.Stamp)) oldest = it;
      if (oldest == entries_.end()) return;
      bytes_ -= std::min(bytes_, oldest->second.Size);
      entries_.erase(oldest);
    }
  }

  std::mutex mutex_;
  std::map<std::string, REntry> entries_;
  // Sum of the file sizes in entries_, not of the memory the parsed hives take.
  std::size_t bytes_ = 0;
  std::uint64_t clock_ = 0;
};

THiveCache& HiveCache() {
  static THiveCache cache;
  return cache;
}

const std::string kClasses = "Software\\Classes\\";

// Holds no hive itself: each query asks the cache again, so a changed file shows up at the next
// query.
class TWinePrefixRegistry final : public TRegistry {
 public:
  explicit TWinePrefixRegistry(std::string prefix) : prefix_(std::move(prefix)) {}

  std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                        const std::string& name) const override {
    // The first value found decides; if it does not convert to a string, no further hive is tried.
    auto value = ReadValue(root, key, name);
    return value ? RegistryString(*value) : std::nullopt;
  }

  std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                         const std::string& name) const override {
    auto value = ReadValue(root, key, name);
    return value ? RegistryDword(*value) : std::nullopt;
  }

  bool KeyExists(RegistryRoot root, const std::string& key) const override {
    for (const auto& [hive, path] : Sources(root, key))
      if (hive && hive->HasKey(path)) return true;
    return false;
  }

  std::vector<std::string> SubkeyNames(RegistryRoot root, const std::string& key) const override {
    std::vector<std::string> names;
    for (const auto& [hive, path] : Sources(root, key)) {
      if (!hive) continue;
      // The spelling met first is kept: ".Txt" in user.reg and ".txt" in system.reg give one name,
      // ".Txt".
      for (std::string& name : hive->SubkeyNames(path)) {
        const bool known =
            std::any_of(names.begin(), names.end(), [&](const std::string& n) { return EqualsNoCase(n, name); });
        if (!known) names.push_back(std::move(name));
      }
    }
    return names;
  }

  std::string ToNativePath(const std::string& windowsPath) const override {
    if (IsWindowsDrivePath(windowsPath)) return WindowsToNative(prefix_, windowsPath);
    std::string native = windowsPath;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
  }

  std::string ToWindowsPath(const std::string& nativePath) const override {
    return NativeToWindows(prefix_, nativePath);
  }
  std::string WinePrefix() const override { return prefix_; }

 private:
  // The hives to look in, in order, each with the key's path inside it.
  std::vector<std::pair<PHive, std::string>> Sources(RegistryRoot root, const std::string& key) const {
    switch (root) {
      case RegistryRoot::CurrentUser: return {{HiveCache().Load(prefix_ + "user.reg"), key}};
      case RegistryRoot::LocalMachine: return {{HiveCache().Load(prefix_ + "system.reg"), key}};
      // The user's hive comes first, so a user's class value hides the machine's. The key ".txt"
      // is looked up as "Software\Classes\.txt" in both.
      case RegistryRoot::ClassesRoot:
        return {{HiveCache().Load(prefix_ + "user.reg"), kClasses + key},
                {HiveCache().Load(prefix_ + "system.reg"), kClasses + key}};
    }
    return {};
  }

  std::optional<RRegistryValue> ReadValue(RegistryRoot root, const std::string& key, const std::string& name) const {
    // A null hive is skipped, so a missing user.reg does not hide what system.reg holds.
    for (const auto& [hive, path] : Sources(root, key))
      if (hive)
        if (auto value = hive->Value(path, name)) return value;
    return std::nullopt;
  }

  // Ends in '/', because the hive file names are appended to it directly; PrefixRegistry sees to
  // that.
  std::string prefix_;
};

}  // namespace

PRegistry PrefixRegistry(const std::string& prefix) {
  if (!IsWinePrefix(prefix)) return nullptr;
  std::string folder = prefix;
  if (folder.back() != '/') folder += '/';
  return std::make_shared<const TWinePrefixRegistry>(std::move(folder));
}

std::vector<PRegistry> SearchRegistries() {
  std::vector<PRegistry> registries;
  for (const std::string& prefix : KnownWinePrefixes())
    if (PRegistry registry = PrefixRegistry(prefix)) registries.push_back(std::move(registry));
  return registries;
}

// Null when the path lies in no prefix, and also when PrefixRegistry turns the found folder down.
PRegistry RegistryHolding(const std::string& nativePath) {
  const std::string prefix = WinePrefixHolding(nativePath);
  return prefix.empty() ? nullptr : PrefixRegistry(prefix);
}

}  // namespace zelvar
