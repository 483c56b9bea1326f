// The names of the temporary files that atomic writes leave beside their target while
// they run: ".zelvar-<hash>-<pid>-<n>.tmp", where hash is eight hex digits of the target's
// name. The target's name itself is not in it, so the temporary name stays short however
// long the target's is (a 255-byte name still gets a temporary file beside it). Shared by
// every system's backend.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zelvar {

// The temporary name that process pid's n-th write makes beside targetName.
std::string TemporaryName(std::string_view targetName, std::int64_t pid, std::uint64_t n);

// The process id of a name TemporaryName made beside targetName (any target when empty),
// or 0 for any other name. The older form ".<name>.zelvar-<pid>-<n>.tmp", which earlier
// versions left behind when killed, is recognised too.
std::int64_t TemporaryOwner(std::string_view name, std::string_view targetName);

// True for a temporary file of Zelvar's, whatever its target and whether its process runs:
// never a file of the client's, never listed by a scan.
bool IsTemporaryName(std::string_view name);

}  // namespace zelvar
