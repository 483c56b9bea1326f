// The raw command line that the reader expects, built from the words the shell split.
// The shell already removed the person's quotes, so they are put back where the word
// boundaries matter to the reader: a word with blanks is one value, and a value the
// shell ended right before an option is complete (a path value would otherwise take
// the option in).
#pragma once

#include <string>
#include <vector>

namespace zelvar {

struct RCommandLineText {
  bool Ok = false;
  std::string Text;
  // The word that cannot be written for the reader: it holds blanks and both quotes.
  std::string BadArgument;
};

// args: the arguments after the program's name. A value word is the part after "=" of
// --name=value (or /name=value), or a word right after a bare --name that does not
// begin with "-" (a lone "-" does). Quotes go around
//   - any word or value that holds a blank, and an empty word;
//   - a value that begins with "-" or is followed by a word that begins with "-".
// Only the value of --name=value is quoted. A part that already stands in one pair of
// quotes is left as it is, and the quote is one that the part does not contain.
RCommandLineText JoinArguments(const std::vector<std::string>& args);

}  // namespace zelvar
