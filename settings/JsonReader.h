// JSON reading that tells where a broken text breaks, for messages a person can act on.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

struct RSOResult {
  std::optional<nlohmann::json> Data;  // the parsed value; none when Error
  bool Error = false;
  // Where the reader stopped, 1-based and counted in characters; -1 when unknown.
  std::int32_t Line = -1;
  std::int32_t Column = -1;
  std::int32_t Position = -1;
  // The character at Position; empty at the end of the text or when unknown.
  std::string Symbol;
};

// Parses UTF-8 JSON (comments allowed, a byte-order mark skipped) and never throws.
RSOResult ParseSuperObject(std::string_view text);

}  // namespace zelvar
