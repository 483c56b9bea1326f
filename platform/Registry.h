// The Windows registry, read-only. On Windows it is the system's own; on Linux each Wine
// prefix is a registry of its own (user.reg the current user, system.reg the machine),
// and a value's Windows paths reach native ones through that prefix's drives.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zelvar {

enum class RegistryRoot {
  CurrentUser,
  LocalMachine,
  ClassesRoot,  // the user's Software\Classes over the machine's
};

class TRegistry {
 public:
  virtual ~TRegistry() = default;
  // Keys are backslash-separated below the root; keys and names compare without regard
  // to letter case; an empty name is the key's default value. Absent keys and values,
  // values of another type and unreadable registry files all read as nullopt.
  virtual std::optional<std::string> ReadString(RegistryRoot root, const std::string& key,
                                                const std::string& name) const = 0;
  virtual std::optional<std::uint32_t> ReadDword(RegistryRoot root, const std::string& key,
                                                 const std::string& name) const = 0;
  virtual bool KeyExists(RegistryRoot root, const std::string& key) const = 0;
  virtual std::vector<std::string> SubkeyNames(RegistryRoot root, const std::string& key) const = 0;

  // A path that this registry's programs wrote ("C:\Games\...", "c:/games/...") as a
  // native path; empty when its drive is not mapped. A relative path only changes its
  // separators. A trailing separator is kept.
  virtual std::string ToNativePath(const std::string& windowsPath) const = 0;
  // A native path in this registry's Windows form; empty when no drive reaches it.
  virtual std::string ToWindowsPath(const std::string& nativePath) const = 0;
  // The Wine prefix (with the separator); empty for the system's own registry.
  virtual std::string WinePrefix() const = 0;
};

using PRegistry = std::shared_ptr<const TRegistry>;

// Every registry the client search looks at, in the order it looks. On Linux: the
// --wine-prefix one alone when given, else WINEPREFIX, ~/.wine, Lutris's and Steam's.
std::vector<PRegistry> SearchRegistries();
// The registry of the prefix that holds the path (see WinePrefixHolding); null when none.
PRegistry RegistryHolding(const std::string& nativePath);
// The registry of a given prefix; null when the folder is not a Wine prefix.
PRegistry PrefixRegistry(const std::string& prefix);

}  // namespace zelvar
