/*
 * Carries text between the program's UTF-8 and a console's UTF-16, and handles control events.
 * Written bytes collect in the stream buffer until overflow or sync calls Drain, which converts
 * the complete sequences and keeps a cut one for the next round. Typed lines come in unit by unit
 * and are converted once whole. KeepConsoleCodePages must run before RestoreConsoleCodePages has
 * anything to put back.
 */
#include "platform/win32/Console.h"

#include "platform/Terminal.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace zelvar {
namespace {

// How many bytes at the end of text begin a UTF-8 sequence that is not complete yet.
std::size_t CutSequenceLength(const char* text, std::size_t size) {
  // Three bytes are enough, as a four-byte sequence lacking its last byte shows its lead there.
  // For an end of E2 82, back 2 finds E2 with length 3, so 2 bytes are held back; after E2 82 AC
  // it is 0.
  for (std::size_t back = 1; back <= std::min<std::size_t>(size, 3); ++back) {
    const auto byte = static_cast<unsigned char>(text[size - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

std::atomic<UINT> gInputPage{0}, gOutputPage{0};

}  // namespace

TConsoleBuffer::TConsoleBuffer(HANDLE console) : console_(console) { setp(buffer_, buffer_ + sizeof buffer_); }

bool TConsoleBuffer::Drain() {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  const std::size_t cut = CutSequenceLength(pbase(), held);
  const std::wstring text = Wide(std::string_view(pbase(), held - cut));
  bool ok = true;
  for (std::size_t done = 0; done < text.size() && ok;) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
    ok = WriteConsoleW(console_, text.data() + done, chunk, &written, nullptr) && written > 0;
    done += written;
  }
  // The cut bytes, three at most, move to the front, and pbump counts them in again after setp has
  // reset the pointers. This runs after a failed write too, so unwritten text is dropped.
  std::memmove(buffer_, pbase() + held - cut, cut);
  setp(buffer_, buffer_ + sizeof buffer_);
  pbump(static_cast<int>(cut));
  if (!ok) errno = EIO;  // the output watch keeps errno's reason
  return ok;
}

TConsoleBuffer::int_type TConsoleBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int TConsoleBuffer::sync() { return Drain() ? 0 : -1; }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool ReadConsoleLine(HANDLE console, std::string& line) {
  std::wstring text;
  for (;;) {
    wchar_t c = 0;
    DWORD got = 0;
    if (!ReadConsoleW(console, &c, 1, &got, nullptr) || got == 0) {
      if (text.empty()) return false;
      break;
    }
    if (c == L'\n') break;
    if (c == 0x1A && text.empty()) return false;  // Ctrl-Z: the console's end of input
    text += c;
  }
  if (!text.empty() && text.back() == L'\r') text.pop_back();
  // Converted only when the line is complete, since a surrogate pair arrives as two separate
  // reads.
  line = Narrow(text);
  return true;
}

void KeepConsoleCodePages() {
  gInputPage = GetConsoleCP();
  gOutputPage = GetConsoleOutputCP();
}

void RestoreConsoleCodePages() {
  // Zero: no console was there to ask.
  if (const UINT page = gOutputPage.exchange(0); page != 0) SetConsoleOutputCP(page);
  // The exchange leaves zero behind, so a second restore changes nothing.
  if (const UINT page = gInputPage.exchange(0); page != 0) SetConsoleCP(page);
}

ConsoleEventAction TakeConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (RecordStopSignal()) {
        RestoreConsoleCodePages();
        return ConsoleEventAction::EndProcess;
      }
      return ConsoleEventAction::Stop;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: RecordStopSignal(); return ConsoleEventAction::StopAndHold;
    default: return ConsoleEventAction::EndProcess;
  }
}

}  // namespace zelvar
