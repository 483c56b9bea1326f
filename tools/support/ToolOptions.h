// The command line of a benchmark or a developer tool: options by name (--files N,
// --dir DIR, --keep) and words in their places. A count that is no whole number, an
// unknown option, one given twice or one without its value is an error with the usage,
// never a silent 0 that would measure or make something else than was asked.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace zelvar::tools {

class TToolOptions {
 public:
  // usage: the whole usage text, shown on an error and for --help.
  TToolOptions(std::string program, std::string usage);

  // --name N, a whole number of at least minimum.
  TToolOptions& Count(std::string name, std::int64_t& value, std::int64_t minimum = 0);
  TToolOptions& Count(std::string name, int& value, int minimum = 0);
  // --name TEXT
  TToolOptions& Text(std::string name, std::string& value);
  // --name
  TToolOptions& Flag(std::string name, bool& value);
  // The next argument that is no option, in the order the words are declared; with
  // choices, one of them.
  TToolOptions& Word(std::string what, std::string& value, bool required, std::vector<std::string> choices = {});
  // The next such argument as a whole number of at least minimum; optional.
  TToolOptions& CountWord(std::string what, std::int64_t& value, std::int64_t minimum = 0);
  TToolOptions& CountWord(std::string what, int& value, int minimum = 0);

  // The arguments after the program's name; the error when they do not fit, else empty.
  // --help gives no error and sets HelpAsked().
  std::string Read(const std::vector<std::string>& args);
  bool HelpAsked() const { return help_; }

  // Read on main's arguments: true when the program goes on; otherwise the usage went to
  // stdout (--help) or the error and the usage to stderr, and main returns ExitCode().
  bool Parse(int argc, char** argv);
  int ExitCode() const { return help_ ? 0 : 2; }

 private:
  using TTarget = std::variant<std::int64_t*, int*, std::string*, bool*>;
  struct ROption {
    std::string Name;
    TTarget Target;
    std::int64_t Minimum = 0;
    bool Seen = false;
  };
  struct RWord {
    std::string What;
    TTarget Target;
    bool Required = false;
    std::vector<std::string> Choices;
    std::int64_t Minimum = 0;
  };
  static std::string Store(const std::string& what, const TTarget& target, std::int64_t minimum,
                           const std::string& text);
  std::string Take(ROption& option, const std::vector<std::string>& args, std::size_t& i);
  std::string TakeWord(const std::string& arg);

  std::string program_, usage_;
  std::vector<ROption> options_;
  std::vector<RWord> words_;
  std::size_t nextWord_ = 0;
  bool help_ = false;
};

}  // namespace zelvar::tools
