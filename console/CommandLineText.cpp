/*
 * Rebuilds one command line from separate argument words, deciding for each word where quotes are
 * needed. JoinArguments splits a leading "--name=" off the word, looks at the neighbouring words
 * to see whether the rest is an option's value, and picks a quoting level. AppendPart then applies
 * that level. Its one failure, a required quote that cannot be chosen, ends the whole join with
 * the word named and the text emptied.
 */
#include "console/CommandLineText.h"

#include <cstddef>

namespace zelvar {
namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Length of the "--name" or "/name" that begins the word, followed by "=" or the end;
// 0 when the word does not begin with an option name.
std::size_t OptionNameLength(const std::string& word) {
  std::size_t i = 0;
  if (word.rfind("--", 0) == 0)
    i = 2;
  else if (!word.empty() && word.front() == '/')
    i = 1;
  else
    return 0;
  const std::size_t nameStart = i;
  while (i < word.size() && IsNameChar(word[i])) ++i;
  // Anything but "=" or the end after the name makes this an ordinary word: "/home/user" stops at
  // the second slash and gives 0, while "/name=x" gives 5.
  if (i == nameStart || (i < word.size() && word[i] != '=')) return 0;
  return i;
}

bool IsBareOption(const std::string& word) {
  const std::size_t length = OptionNameLength(word);
  return length != 0 && length == word.size();
}

bool BeginsWithDash(const std::string& word) { return !word.empty() && word.front() == '-'; }

bool AlreadyQuoted(const std::string& part) {
  // The first repeat of the opening quote must be the last character, so "a" "b" held in one part
  // does not count as quoted.
  if (part.size() < 2 || (part.front() != '"' && part.front() != '\'')) return false;
  return part.find(part.front(), 1) == part.size() - 1;
}

enum class Quoting { None, Wanted, Required };

// Appends the part, quoted as asked; false when a required quote cannot be chosen.
bool AppendPart(std::string& out, const std::string& part, Quoting quoting) {
  if (quoting == Quoting::None || AlreadyQuoted(part)) {
    out += part;
    return true;
  }
  const char quote = part.find('"') == std::string::npos ? '"' : part.find('\'') == std::string::npos ? '\'' : '\0';
  // With both quote characters inside, a merely wanted quote is dropped and the part goes out
  // bare; a required one fails.
  if (quote == '\0') {
    out += part;
    return quoting != Quoting::Required;
  }
  out += quote;
  out += part;
  out += quote;
  return true;
}

}  // namespace

RCommandLineText JoinArguments(const std::vector<std::string>& args) {
  RCommandLineText result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    const bool optionFollows = i + 1 < args.size() && BeginsWithDash(args[i + 1]);
    const bool afterBareOption = i > 0 && IsBareOption(args[i - 1]);
    if (i > 0) result.Text += ' ';

    std::string head;
    std::string part = word;
    bool isValue = false;
    if (const std::size_t nameLength = OptionNameLength(word); nameLength != 0 && nameLength < word.size()) {
      head = word.substr(0, nameLength + 1);
      part = word.substr(nameLength + 1);
      isValue = true;
    } else if (afterBareOption && (word == "-" || !BeginsWithDash(word))) {
      // A lone "-" is a value too, and its dash then earns it quotes: --report - becomes --report
      // "-".
      isValue = true;
    }

    Quoting quoting = Quoting::None;
    const bool emptyWord = part.empty() && head.empty();
    if (part.find(' ') != std::string::npos || emptyWord)
      quoting = Quoting::Required;
    else if (isValue && !part.empty() && (BeginsWithDash(part) || optionFollows))
      quoting = Quoting::Wanted;

    result.Text += head;
    if (!AppendPart(result.Text, part, quoting)) {
      result.BadArgument = word;
      result.Text.clear();
      return result;
    }
  }
  result.Ok = true;
  return result;
}

}  // namespace zelvar
