/*
 * Turns a command line into values written straight into the caller's variables. The declaring
 * calls only record a name, a pointer to the target and a minimum, so the targets must outlive the
 * reading and hold their defaults beforehand. Parse hands main's arguments to Read, which gives an
 * argument to Take when it looks like an option and to TakeWord otherwise. An error travels back
 * as a non-empty string and ends the reading at once, but values stored before it stay written.
 */
#include "tools/support/ToolOptions.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <utility>

namespace zelvar::tools {

namespace {

// from_chars skips no space and takes no plus sign, and stop must reach the end: "12" gives 12,
// while "12k", "+5" and " 7" fail.
bool ReadWhole(const std::string& text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end;
}

}  // namespace

TToolOptions::TToolOptions(std::string program, std::string usage)
    : program_(std::move(program)), usage_(std::move(usage)) {}

TToolOptions& TToolOptions::Count(std::string name, std::int64_t& value, std::int64_t minimum) {
  options_.push_back({std::move(name), &value, minimum});
  return *this;
}

TToolOptions& TToolOptions::Count(std::string name, int& value, int minimum) {
  options_.push_back({std::move(name), &value, minimum});
  return *this;
}

TToolOptions& TToolOptions::Text(std::string name, std::string& value) {
  options_.push_back({std::move(name), &value});
  return *this;
}

TToolOptions& TToolOptions::Flag(std::string name, bool& value) {
  options_.push_back({std::move(name), &value});
  return *this;
}

TToolOptions& TToolOptions::Word(std::string what, std::string& value, bool required,
                                 std::vector<std::string> choices) {
  words_.push_back({std::move(what), &value, required, std::move(choices)});
  return *this;
}

TToolOptions& TToolOptions::CountWord(std::string what, std::int64_t& value, std::int64_t minimum) {
  words_.push_back({std::move(what), &value, false, {}, minimum});
  return *this;
}

TToolOptions& TToolOptions::CountWord(std::string what, int& value, int minimum) {
  words_.push_back({std::move(what), &value, false, {}, minimum});
  return *this;
}

// A text or a count into its target; the error when the text is no such count.
std::string TToolOptions::Store(const std::string& what, const TTarget& target, std::int64_t minimum,
                                const std::string& text) {
  if (std::string* const* value = std::get_if<std::string*>(&target)) {
    **value = text;
    return {};
  }
  std::int64_t count = 0;
  const bool small = std::holds_alternative<int*>(target);
  // The text is read as 64 bits and held against the target's own maximum before the narrowing
  // cast. The lower end needs no such care, since an int target's minimum was itself an int.
  const std::int64_t most = small ? std::numeric_limits<int>::max() : std::numeric_limits<std::int64_t>::max();
  if (!ReadWhole(text, count) || count < minimum || count > most)
    return what + " needs a whole number of at least " + std::to_string(minimum) + ", not \"" + text + "\"";
  if (small)
    *std::get<int*>(target) = static_cast<int>(count);
  else
    *std::get<std::int64_t*>(target) = count;
  return {};
}

std::string TToolOptions::Take(ROption& option, const std::vector<std::string>& args, std::size_t& i) {
  if (option.Seen) return option.Name + " is given twice";
  // Neither Seen nor nextWord_ is reset, so one object reads one command line.
  option.Seen = true;
  if (bool* const* flag = std::get_if<bool*>(&option.Target)) {
    **flag = true;
    return {};
  }
  if (i + 1 >= args.size()) return option.Name + " needs a value";
  // Moves Read's index on to the value, so its loop skips it. The value may start with a dash:
  // "--files -3" stores or refuses -3 instead of looking for an option of that name.
  return Store(option.Name, option.Target, option.Minimum, args[++i]);
}

std::string TToolOptions::TakeWord(const std::string& arg) {
  if (nextWord_ >= words_.size()) return "unexpected argument \"" + arg + "\"";
  const RWord& word = words_[nextWord_++];
  if (!word.Choices.empty() && std::find(word.Choices.begin(), word.Choices.end(), arg) == word.Choices.end())
    return "unknown " + word.What + " \"" + arg + "\"";
  return Store(word.What, word.Target, word.Minimum, arg);
}

std::string TToolOptions::Read(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help_ = true;
      return {};
    }
    std::string error;
    // A lone "-" and an empty argument count as words; "-5" in a word's place is looked up as an
    // option.
    if (arg.starts_with("-") && arg.size() > 1) {
      auto option = std::find_if(options_.begin(), options_.end(), [&](const ROption& o) { return o.Name == arg; });
      error = option == options_.end() ? "unknown option \"" + arg + "\"" : Take(*option, args, i);
    } else {
      error = TakeWord(arg);
    }
    if (!error.empty()) return error;
  }
  for (std::size_t w = nextWord_; w < words_.size(); ++w)
    if (words_[w].Required) return words_[w].What + " is missing";
  return {};
}

bool TToolOptions::Parse(int argc, char** argv) {
  // With argc 0 the range is empty instead of starting past its end.
  const std::string error = Read(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  if (help_) {
    std::fputs(usage_.c_str(), stdout);
    return false;
  }
  if (error.empty()) return true;
  std::fprintf(stderr, "%s: %s\n%s", program_.c_str(), error.c_str(), usage_.c_str());
  return false;
}

}  // namespace zelvar::tools
