/*
 * Turns launcher configuration text already in memory into app records and path lists. Both Steam
 * readers run on one tokenizer that flattens nested blocks into a plain list, so they pair a key
 * with the token after it by position alone. The Lutris reader works line by line instead.
 * Malformed text raises no error.
 */
#include "platform/LauncherConfigText.h"

#include "platform/CaseFold.h"

#include <algorithm>

namespace zelvar {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool IsNumber(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::vector<std::string> VdfTokens(std::string_view text) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      // Without a newline find gives npos, which ++i would wrap to 0 and rescan forever; the clamp
      // ends the loop.
      i = std::min(text.find('\n', i), text.size());
      continue;
    }
    if (text[i] != '"') continue;
    std::string token;
    for (++i; i < text.size() && text[i] != '"'; ++i) {
      // An escaped quote stays in the token instead of ending it, and a doubled backslash becomes
      // one.
      if (text[i] == '\\' && i + 1 < text.size()) {
        const char e = text[++i];
        token += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        token += text[i];
      }
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<RSteamApp> ParseAppManifest(std::string_view text) {
  const std::vector<std::string> tokens = VdfTokens(text);
  RSteamApp app;
  // The first non-empty value wins, and taking it with ++i keeps a game named "appid" from being
  // read as a key.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    const std::string key = FoldCase(tokens[i]);
    if (key == "appid" && app.Id.empty())
      app.Id = tokens[++i];
    else if (key == "name" && app.Name.empty())
      app.Name = tokens[++i];
    else if (key == "installdir" && app.InstallDir.empty())
      app.InstallDir = tokens[++i];
  }
  if (app.Id.empty()) return std::nullopt;
  return app;
}

std::vector<std::string> SteamLibraryPaths(std::string_view text) {
  const std::vector<std::string> tokens = VdfTokens(text);
  std::vector<std::string> paths;
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    // The old layout numbers its libraries: "1" "/path".
    const bool oldStyleEntry = IsNumber(tokens[i]) && tokens[i + 1].starts_with('/');
    // In the newer layout "0" is followed by "path", not a slash, so the number is passed over.
    if (FoldCase(tokens[i]) == "path" || oldStyleEntry) paths.push_back(tokens[++i]);
  }
  return paths;
}

std::vector<std::string> LutrisPrefixes(std::string_view text) {
  std::vector<std::string> prefixes;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = Trim(text.substr(start, end - start));
    start = end + 1;
    if (!line.starts_with("prefix:")) continue;
    line = Trim(line.substr(7));
    // The length check keeps a lone quote from counting as both ends.
    if (line.size() >= 2 && (line.front() == '"' || line.front() == '\'') && line.back() == line.front())
      line = line.substr(1, line.size() - 2);
    if (!line.empty()) prefixes.emplace_back(line);
  }
  return prefixes;
}

}  // namespace zelvar
