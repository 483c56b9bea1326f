// The two interface languages. A run's language is part of its run context; every text of
// the table is asked for in a language given.
#pragma once

#include <cstdint>

namespace zelvar {

// As the text table indexes them.
constexpr std::uint16_t kRussian = 0;
constexpr std::uint16_t kEnglish = 1;

}  // namespace zelvar
