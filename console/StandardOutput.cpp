#include "console/StandardOutput.h"

#include "core/Texts.h"

#include <cerrno>
#include <iostream>
#include <streambuf>
#include <system_error>

namespace zelvar {
namespace {

// Passes everything on to standard output's own buffer and keeps the system's reason of
// the first write that failed: by the time the stream's state is looked at, errno may
// tell of something else.
class TReasonKeepingBuffer : public std::streambuf {
 public:
  void Attach(std::streambuf* target) {
    target_ = target;
    error_ = 0;
  }
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    errno = 0;
    if (!traits_type::eq_int_type(target_->sputc(traits_type::to_char_type(c)), traits_type::eof())) return c;
    Keep();
    return traits_type::eof();
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    errno = 0;
    const std::streamsize written = target_->sputn(data, count);
    if (written < count) Keep();
    return written;
  }
  int sync() override {
    errno = 0;
    if (target_->pubsync() == 0) return 0;
    Keep();
    return -1;
  }

 private:
  void Keep() {
    if (error_ == 0) error_ = errno;
  }

  std::streambuf* target_ = nullptr;
  int error_ = 0;
};

// Never destroyed: the runtime flushes std::cout after every static object is gone.
TReasonKeepingBuffer& Watcher() {
  static auto* const watcher = new TReasonKeepingBuffer;
  return *watcher;
}

}  // namespace

TStandardOutputWatch::TStandardOutputWatch() {
  TReasonKeepingBuffer& watcher = Watcher();
  if (std::cout.rdbuf() == &watcher) return;
  saved_ = std::cout.rdbuf();
  watcher.Attach(saved_);
  std::cout.rdbuf(&watcher);
}

TStandardOutputWatch::~TStandardOutputWatch() {
  if (saved_ == nullptr) return;
  std::cout.flush();
  std::cout.rdbuf(saved_);
}

std::optional<std::string> StandardOutputFailure(unsigned language) {
  std::cout.flush();
  if (std::cout) return std::nullopt;
  const int error = std::cout.rdbuf() == &Watcher() ? Watcher().Error() : 0;
  if (error != 0) return std::generic_category().message(error);
  return Text(sOutputNotAccepted, language);
}

std::string StandardOutputMessage(const std::string& reason, unsigned language) {
  return TextWith(sStandardOutputFailed, language, {reason});
}

}  // namespace zelvar
