// Reading the text sources of system information (os-release, /proc/cpuinfo,
// /proc/meminfo, locale and keyboard settings). Kept apart so that real texts can be
// tested.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar {

// A KEY=value assignment of a shell-like file (os-release, /etc/default/keyboard),
// quotes and escapes removed; empty when absent.
std::string ShellAssignment(std::string_view text, std::string_view key);
// The number of "processor" entries of a cpuinfo text.
std::uint16_t CountProcessors(std::string_view cpuinfo);
// A field ("model name", "cpu MHz") of the processor with that index; empty when absent.
std::string ProcessorField(std::string_view cpuinfo, int index, std::string_view field);
// A meminfo line ("MemTotal:  16318412 kB") in bytes.
std::optional<std::uint64_t> MemInfoBytes(std::string_view meminfo, std::string_view key);
// Bytes in MiB, rounded to the nearest (halves to even), as "%d Mb".
std::string FormatMebibytes(std::uint64_t bytes);
// "ru_RU.UTF-8" -> "Russian"; empty for a language this table does not know.
std::string LanguageNameOfLocale(std::string_view locale);
// An XKB layout list ("us,ru") -> the first layout's Windows abbreviation ("ENU");
// empty when unknown.
std::string KeyboardAbbreviation(std::string_view layouts);

}  // namespace zelvar
