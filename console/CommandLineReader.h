// TCommandLineReader: turns a command line into typed option values. Options are
// declared first, then the line is parsed once, then each option is read by name.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zelvar {

// The values are those of the stored kind byte.
enum class TPropertyKind : std::uint8_t { Path = 1, Integer = 2, Flag = 4 };

// One declared option.
struct TProperty {
  std::string Name;  // lower case
  std::string Description;
  std::string TextValue;  // the declared default, then what the command line gave
  bool Found = false;     // named in the last parse
  TPropertyKind Kind = TPropertyKind::Flag;
  bool FlagValue = false;
  bool FlagDefault = false;
  char Abbreviation = 0;  // one-letter short form of a flag; 0 = none
  std::int32_t IntValue = 0;
};

// A programming error: reading an option that was never declared, or as the wrong kind.
class ECommandLineParseException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using TStringArray = std::vector<std::string>;

class TCommandLineReader {
 public:
  // commandLine: the process's raw command line, the program's name first (see Parse).
  explicit TCommandLineReader(std::string commandLine = {});

  // First line of the option list in the parse-error message.
  std::string HelpText = "The following command line options are valid: ";
  // Called with every parse-error message.
  std::function<void(const std::string&)> OnError;
  // Show parse-error messages to the user (UI().ShowMessage).
  bool ShowErrors = true;
  // "/" is accepted as a prefix of long options.
  bool AllowSlash = true;

  const TProperty& DeclareFlag(const std::string& name, const std::string& description, bool defaultValue);
  const TProperty& DeclareFlagAbbrev(const std::string& name, const std::string& description, bool defaultValue,
                                     char letter);
  const TProperty& DeclarePath(const std::string& name, const std::string& description,
                               const std::string& defaultValue);
  const TProperty& DeclareInt(const std::string& name, const std::string& description, std::int32_t defaultValue);

  // Parses the command line given at construction after removing the program's name:
  // up to the closing quote when it begins with one, else up to the first blank. An
  // empty command line fails without a message.
  bool Parse();
  // Parses the given text (the arguments only).
  bool ParseText(const std::string& text);

  // Each read parses the command line first while no parse has succeeded, so a failed
  // parse is repeated, message included, on every read.
  std::string ReadPath(const std::string& name);
  std::int32_t ReadInt(const std::string& name);
  bool ReadFlag(const std::string& name);
  bool Existed(const std::string& name);

  // One line per option: prefix + "--" + name, "=" for a non-flag or " or -x" for a
  // flag with an abbreviation, then "\t" + description + "\r\n".
  std::string OptionList(const std::string& prefix) const;

  bool Parsed() const { return parsed_; }
  const std::deque<TProperty>& Properties() const { return properties_; }
  const TStringArray& Nameless() const { return nameless_; }
  // The unrecognised option that made the last parse fail; empty otherwise.
  const std::string& ErrorProperty() const { return errorProperty_; }

 private:
  class Parser;

  TProperty& Append(TProperty property);
  TProperty& Lookup(const std::string& name);
  void EnsureParsed();
  void ReportError(const std::string& rest);

  std::string commandLine_;
  bool parsed_ = false;
  // A deque keeps the references that the Declare calls hand out valid.
  std::deque<TProperty> properties_;
  TStringArray nameless_;
  std::string errorProperty_;
};

}  // namespace zelvar
