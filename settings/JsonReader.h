// JSON reading that tells where a broken text breaks, for messages a person can act on.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// The deepest nesting accepted. The parser itself does not recurse, but copying,
// converting and writing a value do, once per level: a file nested far deeper would
// overflow the stack.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct RSOResult {
  std::optional<nlohmann::json> Data;  // the parsed value; none when Error
  bool Error = false;
  // Where the reader stopped, 1-based and counted in characters; -1 when unknown.
  std::int32_t Line = -1;
  std::int32_t Column = -1;
  std::int32_t Position = -1;
  // The character at Position; empty at the end of the text or when unknown.
  std::string Symbol;
  bool TooDeep = false;  // the text nests beyond kMaxJsonDepth; Position is the bracket that does
};

// Parses UTF-8 JSON (comments allowed, a byte-order mark skipped) and never throws.
// Text nested beyond kMaxJsonDepth is an error.
RSOResult ParseSuperObject(std::string_view text);

}  // namespace zelvar
