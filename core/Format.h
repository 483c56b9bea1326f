// Byte counts as the user reads them: two decimals and a unit.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

// The decimal separator of the user's number format, set once at start-up (before any
// thread starts); "." until then. The C locale is never consulted, so a library that
// switches it cannot change what these functions write.
void SetDecimalSeparator(std::string separator);
const std::string& DecimalSeparator();

// "1.50 Kb", "1024.00 MB", "3.20 GB": GB above 1 GiB, MB above 1 MiB, else Kb.
std::string FormatSize(std::int64_t bytes);
// "0.50/3.00 GB": the part over the whole, in the unit the whole chooses.
std::string FormatSizePair(std::int64_t part, std::int64_t whole);
// "200,029" in English, "200 029" (a no-break space) in Russian: counts the user reads.
std::string FormatCount(std::uint64_t count, unsigned language);

}  // namespace zelvar
