// Standard output as the console run's outputs use it: output that a full disk or a closed
// pipe did not take is a failure with the system's reason, never a silent success.
#pragma once

#include <optional>
#include <streambuf>
#include <string>

namespace zelvar {

// Puts a watcher between std::cout and its buffer that keeps the reason of a failed
// write, for the life of the scope; the buffer std::cout had comes back at its end, so a
// caller that gave std::cout a buffer of its own for the run gets that one back.
class TStandardOutputWatch {
 public:
  TStandardOutputWatch();
  ~TStandardOutputWatch();
  TStandardOutputWatch(const TStandardOutputWatch&) = delete;
  TStandardOutputWatch& operator=(const TStandardOutputWatch&) = delete;

 private:
  std::streambuf* saved_ = nullptr;  // none when a watch further out is in force
};

// Flushes std::cout; the system's reason when it did not take everything written to it
// (ours in language when the system gives none).
std::optional<std::string> StandardOutputFailure(unsigned language);

// "Could not write to standard output: No space left on device".
std::string StandardOutputMessage(const std::string& reason, unsigned language);

}  // namespace zelvar
