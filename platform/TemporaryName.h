// The names of the temporary files that atomic writes leave beside their target while
// they run: ".<name>.zelvar-<pid>-<n>.tmp". Shared by every system's backend.
#pragma once

#include <cstdint>
#include <string_view>

namespace zelvar {

// The process id of a name TemporaryNameBeside made beside targetName (any target when
// empty), or 0 for any other name.
std::int64_t TemporaryOwner(std::string_view name, std::string_view targetName);

}  // namespace zelvar
