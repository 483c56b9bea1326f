/*
 * Pulls single facts out of system text handed in as strings, so no file is opened here. The
 * readers of line-based text share ForEachLine, which passes one line at a time to a lambda; the
 * lambda keeps its findings in captured variables and returns false to stop early. SplitField cuts
 * the "name : value" lines, while shell assignments have a small quote parser of their own. The
 * remaining functions turn a byte count, a locale or a layout list into display text, the last two
 * through fixed tables. No state is kept between calls.
 */
#include "platform/SystemInfoText.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace zelvar {
namespace {

// The carriage return counts as a blank so that lines ending in CRLF, which ForEachLine cuts at
// the line feed, read the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// visit returns true to go on and false to stop. Empty text, or text ending in a line feed, yields
// a last empty line, so a visitor must cope with an empty view.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (!visit(text.substr(start, end - start))) return;
    start = end + 1;
  }
}

// "name\t: value" of a cpuinfo line.
bool SplitField(std::string_view line, std::string_view& name, std::string_view& value) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  name = Trim(line.substr(0, colon));
  value = Trim(line.substr(colon + 1));
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

}  // namespace

std::string ShellAssignment(std::string_view text, std::string_view key) {
  std::string result;
  ForEachLine(text, [&](std::string_view line) {
    line = Trim(line);
    if (line.starts_with("export ")) line = Trim(line.substr(7));
    // The character right after the key must be "=", or asking for NAME would also match
    // NAME_EXTRA=x.
    if (!line.starts_with(key) || line.substr(key.size(), 1) != "=") return true;
    std::string_view value = line.substr(key.size() + 1);
    result.clear();
    // Holds the open quote character, or 0 outside quotes. Quotes may open and close inside the
    // value: "a b"c gives a bc. Single quotes keep backslashes as they are.
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const char c = value[i];
      if (quote == 0 && (c == '"' || c == '\''))
        quote = c;
      else if (c == quote)
        quote = 0;
      else if (c == '\\' && quote != '\'' && i + 1 < value.size())
        result += value[++i];
      else if (quote == 0 && (c == '#' || c == ' '))
        break;
      else
        result += c;
    }
    // The first assignment of the key counts, even when its value is empty.
    return false;
  });
  return result;
}

std::uint16_t CountProcessors(std::string_view cpuinfo) {
  unsigned count = 0;
  ForEachLine(cpuinfo, [&](std::string_view line) {
    std::string_view name, value;
    if (SplitField(line, name, value) && name == "processor") ++count;
    return true;
  });
  // Clamped before the cast, which would turn 65536 into 0.
  return static_cast<std::uint16_t>(std::min(count, 65535u));
}

std::string ProcessorField(std::string_view cpuinfo, int index, std::string_view field) {
  std::string result;
  bool inBlock = false;
  ForEachLine(cpuinfo, [&](std::string_view line) {
    std::string_view name, value;
    if (!SplitField(line, name, value)) return true;
    if (name == "processor") {
      // The next "processor" line ends the wanted block, so another processor's field is never
      // returned.
      if (inBlock) return false;
      inBlock = value == std::to_string(index);
    } else if (inBlock && name == field) {
      result = std::string(value);
      return false;
    }
    return true;
  });
  return result;
}

std::optional<std::uint64_t> MemInfoBytes(std::string_view meminfo, std::string_view key) {
  std::optional<std::uint64_t> result;
  ForEachLine(meminfo, [&](std::string_view line) {
    std::string_view name, value;
    if (!SplitField(line, name, value) || name != key) return true;
    std::uint64_t number = 0;
    std::size_t i = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
      number = number * 10 + static_cast<unsigned>(value[i] - '0');
    // A value without leading digits stays nullopt, which keeps it apart from a real zero.
    if (i == 0) return false;
    const std::string_view unit = Trim(value.substr(i));
    // "16318412 kB" gives 16318412 * 1024 = 16710053888 bytes; a number without the kB unit is
    // taken as bytes already.
    result = unit == "kB" ? number * 1024 : number;
    return false;
  });
  return result;
}

std::string FormatMebibytes(std::uint64_t bytes) {
  // With the default rounding mode 2.5 MiB gives 2 and 3.5 MiB gives 4.
  const double mebibytes = std::nearbyint(static_cast<double>(bytes) / 1048576.0);  // halves to even
  char text[32];
  std::snprintf(text, sizeof text, "%lld Mb", static_cast<long long>(mebibytes));
  return text;
}

std::string LanguageNameOfLocale(std::string_view locale) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"ru", "Russian"},  {"en", "English"},     {"uk", "Ukrainian"}, {"be", "Belarusian"}, {"kk", "Kazakh"},
      {"de", "German"},   {"fr", "French"},      {"pl", "Polish"},    {"cs", "Czech"},      {"es", "Spanish"},
      {"it", "Italian"},  {"pt", "Portuguese"},  {"tr", "Turkish"},   {"zh", "Chinese"},    {"ja", "Japanese"},
      {"ko", "Korean"},   {"lt", "Lithuanian"},  {"lv", "Latvian"},   {"et", "Estonian"},   {"hy", "Armenian"},
      {"ka", "Georgian"}, {"az", "Azerbaijani"}, {"uz", "Uzbek"},     {"ro", "Romanian"},   {"bg", "Bulgarian"},
      {"sr", "Serbian"},  {"hu", "Hungarian"},   {"nl", "Dutch"},     {"sv", "Swedish"},    {"fi", "Finnish"},
  };
  // "ru_RU.UTF-8" is cut to "ru" and "C.UTF-8" to "c"; a name with none of these separators is
  // used whole.
  const std::string code = Lower(locale.substr(0, locale.find_first_of("_.@")));
  if (code == "c" || code == "posix") return "English";
  for (const auto& [key, name] : kNames)
    if (code == key) return std::string(name);
  return {};
}

std::string KeyboardAbbreviation(std::string_view layouts) {
  static constexpr std::pair<std::string_view, std::string_view> kAbbreviations[] = {
      {"us", "ENU"}, {"gb", "ENG"}, {"ru", "RUS"}, {"ua", "UKR"}, {"by", "BEL"}, {"kz", "KKZ"},
      {"de", "DEU"}, {"fr", "FRA"}, {"pl", "PLK"}, {"cz", "CSY"}, {"es", "ESN"}, {"it", "ITA"},
      {"br", "PTB"}, {"pt", "PTG"}, {"tr", "TRK"}, {"lt", "LTH"}, {"lv", "LVI"}, {"ee", "ETI"},
      {"am", "HYE"}, {"ge", "KAT"}, {"az", "AZE"}, {"uz", "UZB"}, {"ro", "ROM"}, {"bg", "BGR"},
      {"rs", "SRL"}, {"hu", "HUN"}, {"nl", "NLD"}, {"se", "SVE"}, {"fi", "FIN"},
  };
  // The keys above are layout codes, which can differ from the language codes of
  // LanguageNameOfLocale: Ukrainian is "ua" here and "uk" there.
  const std::string first = Lower(Trim(layouts.substr(0, layouts.find(','))));
  for (const auto& [key, abbreviation] : kAbbreviations)
    if (first == key) return std::string(abbreviation);
  return {};
}

}  // namespace zelvar
