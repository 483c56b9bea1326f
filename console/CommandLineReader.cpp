/*
 * Turns one command-line text into typed values for options declared beforehand. Parse cuts off
 * the program's name and ParseText runs a one-pass Parser over the rest, which writes values,
 * found marks and nameless arguments straight into the reader. The first thing the parser cannot
 * accept ends the pass with a message, and what was stored before it stays. Reads start the parse
 * themselves when none has succeeded, so options must be declared before the first read.
 */
#include "console/CommandLineReader.h"

#include "core/AsciiCase.h"
#include "core/UserInterface.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

namespace zelvar {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kMessageRestLength = 100;

// A signed decimal number that fits 32 bits, nothing else around it.
bool ToInt32(std::string_view text, std::int32_t& value) {
  // from_chars accepts a minus sign but no plus, so one leading plus is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  // A number outside 32 bits sets error; in "12x" the scan stops at "x", short of end, and the
  // text is refused too.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end;
}

// The first count code points of a UTF-8 text, never half of one.
std::string FirstCodePoints(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; pos < text.size() && taken < count; ++taken) {
    // The lead byte stands for the code point; the bytes of the form 10xxxxxx after it belong to
    // the same one and are taken along uncounted.
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(text.substr(0, pos));
}

// The message is built with "\r\n" line ends; the person sees the platform's own.
std::string NativeLineEnds(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Just the "\r" of a pair is dropped; a lone one stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// An existing file; a folder does not count.
bool NamesFile(const std::string& path) {
  if (path.empty()) return false;
  const PathKind kind = KindOfPathFollowing(path);
  // If a folder counted, GrowPath would stop at an existing "C:/My" when "C:/My Games/x.exe" was
  // meant.
  return kind != PathKind::Missing && kind != PathKind::Folder;
}

}  // namespace

// One pass over a text; the cursor rules are the reader's.
class TCommandLineReader::Parser {
 public:
  // Both arguments are held by reference and must outlive the parser.
  Parser(TCommandLineReader& reader, const std::string& text) : r_(reader), s_(text) {}

  bool Run() {
    // Each handler leaves i_ just past what it read, or on a closing quote, and the step at the
    // end of the loop passes that character. With an integer option "size", "--size=5" goes like
    // this: Option stops on "=", the step moves to "5", and UnquotedValue hands it to the waiting
    // option.
    while (!AtEnd()) {
      const char c = s_[i_];
      bool ok = true;
      // Where an option waits for its value, "/" begins the value: every absolute path
      // on Linux starts with it.
      if (c == '-' || (c == '/' && r_.AllowSlash && current_ == nullptr))
        ok = Option();
      else if (c == '"' || c == '\'')
        ok = QuotedValue();
      else if (c != kBlank)
        ok = UnquotedValue();
      if (!ok) return false;
      // Also steps over the "=" or blank after a name and over a closing quote.
      if (!AtEnd()) ++i_;
    }
    return true;
  }

 private:
  bool AtEnd() const { return i_ >= s_.size(); }

  bool BeginsOption(std::size_t pos) const { return s_[pos] == '-' || (s_[pos] == '/' && r_.AllowSlash); }

  bool Option() {
    const bool isLong = s_[i_] == '/' || (i_ + 1 < s_.size() && s_[i_ + 1] == '-');
    if (!isLong) return ShortFlags();
    i_ += s_[i_] == '/' ? 1 : 2;
    const std::size_t start = i_;
    while (!AtEnd() && s_[i_] != kBlank && s_[i_] != '=') ++i_;
    const std::string_view name(s_.data() + start, i_ - start);
    // A new long option ends the wait of the one before it, which then keeps the value it had.
    current_ = nullptr;

    // A declared option's own name wins over the prefix form ("--disable-mod" is an option).
    TProperty* property = Find(name, false);
    if (property != nullptr) return Take(*property);
    for (const auto& [prefix, value] :
         {std::pair{std::string_view("enable-"), true}, std::pair{std::string_view("disable-"), false}}) {
      if (!StartsWithTextAscii(name, prefix)) continue;
      if (TProperty* flag = Find(name.substr(prefix.size()), true)) {
        // The prefix sets the value outright, whatever the default, whereas the bare name gives
        // the opposite of the default.
        flag->FlagValue = value;
        flag->Found = true;
      }
      return true;  // a prefix on something that is not a flag is ignored
    }
    if (!name.empty()) r_.errorProperty_ = std::string(name);
    // The message quotes the text after the name, since the name itself is kept in errorProperty_.
    return Fail(i_);
  }

  // A flag is set from its default and not toggled, so naming it twice has the same effect as
  // once. Other kinds become current_ and wait for the next value.
  bool Take(TProperty& property) {
    property.Found = true;
    if (property.Kind == TPropertyKind::Flag)
      property.FlagValue = !property.FlagDefault;
    else
      current_ = &property;
    return true;
  }

  // Letters can be joined: "-ab" sets the flags abbreviated "a" and "b". Unlike long names,
  // letters are matched with their case. A "-" standing alone is an error.
  bool ShortFlags() {
    const std::size_t start = i_++;
    if (AtEnd() || s_[i_] == kBlank) return Fail(start);
    for (; !AtEnd() && s_[i_] != kBlank; ++i_) {
      for (TProperty& p : r_.properties_) {
        if (p.Kind == TPropertyKind::Flag && p.Abbreviation != 0 && p.Abbreviation == s_[i_]) {
          p.FlagValue = !p.FlagDefault;
          p.Found = true;
        }
      }
    }
    return true;
  }

  bool QuotedValue() {
    const std::size_t start = i_;
    // The value closes at the same kind of quote that opened it, so the other kind may stand
    // inside. Without a closing quote it runs to the end of the text.
    std::size_t close = s_.find(s_[i_], i_ + 1);
    if (close == std::string::npos) close = s_.size();
    std::string value = s_.substr(i_ + 1, close - i_ - 1);
    i_ = close;
    if (current_ == nullptr) {
      r_.nameless_.push_back(std::move(value));
      return true;
    }
    // The exchange clears current_, so an option takes one value and a further one becomes
    // nameless. A quoted path is complete as it stands and does not go through GrowPath.
    return Assign(std::exchange(current_, nullptr), std::move(value), start);
  }

  bool UnquotedValue() {
    const std::size_t start = i_;
    while (!AtEnd() && s_[i_] != kBlank) ++i_;
    if (current_ == nullptr) {
      r_.nameless_.push_back(s_.substr(start, i_ - start));
      return true;
    }
    TProperty* property = std::exchange(current_, nullptr);
    if (property->Kind == TPropertyKind::Path) return GrowPath(*property, start);
    return Assign(property, s_.substr(start, i_ - start), start);
  }

  // The shell of the described system hands over one text, so a path with blanks
  // arrives in words: take in word after word until the value names an existing file.
  bool GrowPath(TProperty& property, std::size_t start) {
    // For "C:/My Games/x.exe --all", "C:/My" names no file, so the next word is added. "C:/My
    // Games/x.exe" does if it exists, and the loop ends with "--all" left for Run. The value is
    // cut from the text itself, which keeps the blanks between words exactly.
    bool named = NamesFile(s_.substr(start, i_ - start));
    bool tookInOption = false;
    while (!named) {
      std::size_t word = i_;
      while (word < s_.size() && s_[word] == kBlank) ++word;
      // i_ still marks the end of the last word, so trailing blanks stay out of the value.
      if (word >= s_.size()) break;
      tookInOption = tookInOption || BeginsOption(word);
      for (i_ = word; !AtEnd() && s_[i_] != kBlank; ++i_) {
      }
      named = NamesFile(s_.substr(start, i_ - start));
    }
    // The text ended first. A folder with blanks given last is what was meant; a value
    // that swallowed options would silently drop them (a --backup-all, say), so that
    // command line is refused.
    if (!named && tookInOption) return Fail(start);
    property.TextValue = s_.substr(start, i_ - start);
    return true;
  }

  bool Assign(TProperty* property, std::string value, std::size_t valueStart) {
    // The text is stored before the number is checked, so after a failure TextValue holds the
    // refused value.
    property->TextValue = std::move(value);
    if (property->Kind == TPropertyKind::Integer && !ToInt32(property->TextValue, property->IntValue))
      return Fail(valueStart);
    return true;
  }

  // Names are compared without regard to ASCII case, and of two options with the same name the
  // first declared wins. The prefix forms ask for flags alone, as nothing else can be enabled or
  // disabled.
  TProperty* Find(std::string_view name, bool flagsOnly) {
    for (TProperty& p : r_.properties_)
      if ((!flagsOnly || p.Kind == TPropertyKind::Flag) && SameTextAscii(p.Name, name)) return &p;
    return nullptr;
  }

  // Returns false so that handlers can pass the result straight up and end Run.
  bool Fail(std::size_t from) {
    r_.ReportError(s_.substr(std::min(from, s_.size())));
    return false;
  }

  TCommandLineReader& r_;
  const std::string& s_;
  std::size_t i_ = 0;
  // The option waiting for its value; while it is null, a value goes to the nameless ones.
  TProperty* current_ = nullptr;
};

TCommandLineReader::TCommandLineReader(std::string commandLine) : commandLine_(std::move(commandLine)) {}

TProperty& TCommandLineReader::Append(TProperty property) {
  // Lookup lowers the requested name and compares exactly, so the stored name must be lower case.
  property.Name = LowerAscii(property.Name);
  properties_.push_back(std::move(property));
  return properties_.back();
}

const TProperty& TCommandLineReader::DeclareFlag(const std::string& name, const std::string& description,
                                                 bool defaultValue) {
  return DeclareFlagAbbrev(name, description, defaultValue, 0);
}

const TProperty& TCommandLineReader::DeclareFlagAbbrev(const std::string& name, const std::string& description,
                                                       bool defaultValue, char letter) {
  TProperty p;
  p.Name = name;
  p.Description = description;
  p.Kind = TPropertyKind::Flag;
  p.FlagValue = p.FlagDefault = defaultValue;
  p.Abbreviation = letter;
  return Append(std::move(p));
}

const TProperty& TCommandLineReader::DeclarePath(const std::string& name, const std::string& description,
                                                 const std::string& defaultValue) {
  TProperty p;
  p.Name = name;
  p.Description = description;
  p.Kind = TPropertyKind::Path;
  p.TextValue = defaultValue;
  return Append(std::move(p));
}

const TProperty& TCommandLineReader::DeclareInt(const std::string& name, const std::string& description,
                                                std::int32_t defaultValue) {
  TProperty p;
  p.Name = name;
  p.Description = description;
  p.Kind = TPropertyKind::Integer;
  p.IntValue = defaultValue;
  // The text is kept in step with the number, so both hold the default until a value is given.
  p.TextValue = std::to_string(defaultValue);
  return Append(std::move(p));
}

bool TCommandLineReader::Parse() {
  if (commandLine_.empty()) {
    parsed_ = false;
    return false;
  }
  std::size_t nameEnd = std::string::npos;
  if (commandLine_.front() == '"')
    nameEnd = commandLine_.find('"', 1);
  else
    nameEnd = commandLine_.find(kBlank);
  if (nameEnd == std::string::npos) {
    // An unclosed quote takes the whole line as the name; no blank leaves it all.
    return ParseText(commandLine_.front() == '"' ? std::string() : commandLine_);
  }
  // nameEnd is the closing quote or the first blank. After a quoted name the rest begins with a
  // blank, which Run steps over.
  return ParseText(commandLine_.substr(nameEnd + 1));
}

bool TCommandLineReader::ParseText(const std::string& text) {
  parsed_ = false;
  errorProperty_.clear();
  nameless_.clear();
  // Found marks describe the last parse alone, so they are cleared along with the nameless values
  // and the error.
  for (TProperty& p : properties_) p.Found = false;
  Parser parser(*this, text);
  if (!parser.Run()) return false;
  parsed_ = true;
  return true;
}

void TCommandLineReader::ReportError(const std::string& rest) {
  std::string message = "Parse error at this position: " + FirstCodePoints(rest, kMessageRestLength) + "\r\n";
  if (properties_.empty())
    message += "you are not allowed to use command line options starting with -";
  else
    message += HelpText + "\r\n\r\n" + OptionList("");
  if (OnError) OnError(message);
  if (ShowErrors) UI().ShowMessage(NativeLineEnds(message));
}

std::string TCommandLineReader::OptionList(const std::string& prefix) const {
  std::string list;
  for (const TProperty& p : properties_) {
    list += prefix + "--" + p.Name;
    if (p.Kind != TPropertyKind::Flag)
      list += '=';
    else if (p.Abbreviation != 0)
      list += std::string(" or -") + p.Abbreviation;
    list += "\t" + p.Description + "\r\n";
  }
  return list;
}

// The result of Parse is not looked at: after a failed parse a read still returns what was stored
// before the error, or else the default.
void TCommandLineReader::EnsureParsed() {
  if (!parsed_) Parse();
}

TProperty& TCommandLineReader::Lookup(const std::string& name) {
  const std::string lower = LowerAscii(name);
  for (TProperty& p : properties_)
    if (p.Name == lower) return p;
  throw ECommandLineParseException("Property not found: " + lower);
}

std::string TCommandLineReader::ReadPath(const std::string& name) {
  EnsureParsed();
  return PathFromUser(Lookup(name).TextValue);
}

std::int32_t TCommandLineReader::ReadInt(const std::string& name) {
  EnsureParsed();
  const TProperty& p = Lookup(name);
  if (p.Kind != TPropertyKind::Integer) throw ECommandLineParseException("No integer property: " + name);
  return p.IntValue;
}

bool TCommandLineReader::ReadFlag(const std::string& name) {
  EnsureParsed();
  const TProperty& p = Lookup(name);
  if (p.Kind != TPropertyKind::Flag) throw ECommandLineParseException("No flag property: " + name);
  return p.FlagValue;
}

// True as soon as the option was named, even if no value followed; the "enable-" and "disable-"
// forms of a flag count too.
bool TCommandLineReader::Existed(const std::string& name) {
  EnsureParsed();
  return Lookup(name).Found;
}

}  // namespace zelvar
