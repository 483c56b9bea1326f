/*
 * Keeps a log in memory while the handler is active, adds each reported exception to it, and asks
 * the user whether to end the program. Starting writes a header from the facts given at
 * construction; stopping writes a closing line and saves the log if debug mode is on or an error
 * occurred. Saving turns the lines into one text and appends it to the log file in the encoding
 * that file already has.
 */
#include "diagnostics/ErrorHandler.h"

#include "core/CodePage1251.h"
#include "core/FolderPath.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "core/Utf8.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <ctime>
#include <system_error>

namespace zelvar {
namespace {

constexpr const char* kBullet = " \xE2\x80\xA2 ";  // " • "
constexpr std::size_t kMaxLogFile = 64u << 20;

// Eight digits is the minimum width: 0x1A2B prints as 00001A2B, while a longer 64-bit address
// prints in full, and its 16 digits still fit the buffer.
std::string Hex8(std::uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

// Gives raw bytes in the order asked for, whatever the machine's own order: U+20AC becomes AC 20,
// or 20 AC when bigEndian is set. No byte order mark is added, since the text goes after existing
// content.
std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  auto unit = [&out, bigEndian](char32_t u) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>((u >> 8) & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = DecodeUtf8(text, pos);
    if (c == kInvalidCodePoint) c = U'\uFFFD';
    char16_t units[2];
    for (std::size_t i = 0, n = EncodeUtf16(c, units); i < n; ++i) unit(units[i]);
  }
  return out;
}

}  // namespace

// Strips "!" with a seven-character ID, then "?" with the one character after it; either part may
// be absent. The lengths are capped at the text's size, so a short "!AB" gives ID "AB" and an
// empty text. An empty message leaves both fields at "n/a".
RExceptMessage ParseExceptMessage(const std::string& message) {
  RExceptMessage result;
  if (message.empty()) return result;
  std::string text = message;
  if (text[0] == '!') {
    result.ID = text.substr(1, 7);
    text.erase(0, std::min<std::size_t>(8, text.size()));
  }
  if (!text.empty() && text[0] == '?') text.erase(0, std::min<std::size_t>(2, text.size()));
  result.Text = text;
  return result;
}

std::string LogTimestamp() {
  std::time_t now = std::time(nullptr);
  char text[64] = "";
  // The log is written on the main thread only, so the shared result of localtime is safe here.
  if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", local);
  return text;
}

TErrorHandler::TErrorHandler(std::string logFileName, Facts systemFacts, Facts programFacts)
    : LogFileName(std::move(logFileName)),
      systemFacts_(std::move(systemFacts)),
      programFacts_(std::move(programFacts)) {}

// Destroying an active handler can still write the file and show a message, so what SaveLog uses
// must outlive it.
TErrorHandler::~TErrorHandler() {
  if (Active) Stop();
}

void TErrorHandler::SetActive(bool active) {
  // Setting the same state again does nothing, which keeps a second header or closing line out of
  // the log.
  if (active == Active) return;
  if (active)
    Start();
  else
    Stop();
}

void TErrorHandler::Entry(const std::string& line) {
  Log.push_back(line);
  Log.emplace_back();
}

void TErrorHandler::Start() {
  Active = true;
  Entry("========= Error handler is running " + LogTimestamp() + " =========");
  Log.push_back("> Operation System");
  for (const auto& [label, value] : systemFacts_) Log.push_back(kBullet + label + ": " + value);
  Log.emplace_back();
  Log.push_back("> Main program");
  for (const auto& [label, value] : programFacts_) Log.push_back(kBullet + label + ": " + value);
  Log.emplace_back();
}

void TErrorHandler::Stop() {
  Active = false;
  // The closing line goes in before the save, so that it reaches the file too.
  Log.push_back("========= Error handler is stopped " + LogTimestamp() + " =========");
  if (DebugEnabled || ErrorOccurred) SaveLog();
}

void TErrorHandler::SetDebugMode(bool on) {
  // The flag changes even while the handler is inactive; only the log line needs an active one.
  DebugEnabled = on;
  if (Active)
    Entry(std::string("********* Debug Mode ") + (on ? "True" : "False") + " " + LogTimestamp() + " *********");
}

bool TErrorHandler::HandleException(const RExceptionReport& report) {
  ErrorOccurred = true;
  // This message ends the program without a log entry or a question, but ErrorOccurred is already
  // set, so an active handler still saves its log when it stops.
  if (report.Message == "#^Halt") return true;
  bool exit = true;
  // A failure while reporting must not escape as a new exception; it is noted in the log and the
  // program is told to end.
  try {
    const RExceptMessage parsed = ParseExceptMessage(report.Message);
    const RCodeLocation& at = report.Location;
    Log.push_back("> Exception");
    Log.emplace_back();
    Log.push_back("  ID: " + parsed.ID);
    Log.push_back("  DataTime: " + LogTimestamp());
    Log.emplace_back();
    Log.push_back("  Message: " + parsed.Text);
    Log.emplace_back();
    Log.push_back("  Class: " + report.ClassName);
    // Without an address the location fields are only their defaults, so the log leaves them out;
    // the message then shows "n/a" as the address.
    if (report.Address != 0) {
      Log.push_back("  Address: " + Hex8(report.Address));
      if (report.Offset != 0) Log.push_back("  MAP-Address: " + Hex8(report.Offset));
      Log.push_back("  Module: " + at.Module);
      Log.push_back("  Procedure: " + at.Procedure);
      Log.push_back("  Unit: " + at.Unit);
      Log.push_back("  Line: " + std::to_string(at.Line));
    }
    Log.emplace_back();

    std::string text = Text(sUnexpectedError, Language);
    const std::string address = report.Address != 0 ? Hex8(report.Address) : "n/a";
    text += "\n\r\n\r";
    if (DebugEnabled)
      text += "ID: " + parsed.ID + "\n\r" + "Address: " + address + "\n\r" + "Module: " + at.Module + "\n\r" +
              "Procedure: " + at.Procedure + "\n\r" + "Unit: " + at.Unit + "\n\r" + "Line: " + std::to_string(at.Line) +
              "\n\r";
    else
      text += "Address: " + address + "\n\r";
    text += "Message: " + parsed.Text + "\n\r\n\r";
    const std::string name = FileNameOf(LogFileName);
    text += TextWith(sErrorSavedExit, Language, {name});
    // Only Yes ends the program; any other answer lets it go on.
    exit = UI().AskError(text) == Answer::Yes;
  } catch (...) {
    Entry("********* Raise in Error handler *********");
    exit = true;
  }
  return exit;
}

// Rewrites the whole file as old bytes plus new ones, so the new text must be converted to the old
// encoding first. The mark at the start of the old bytes decides which one.
bool AppendInFileEncoding(const std::string& fileName, const std::string& text) {
  std::string bytes;
  RFileText existing = ReadFileCapped(fileName, kMaxLogFile);
  if (existing.Status == ReadStatus::Ok) {
    const std::string& old = existing.Text;
    if (old.rfind("\xEF\xBB\xBF", 0) == 0) {
      bytes = old + text;
    } else if (old.rfind("\xFF\xFE", 0) == 0 || old.rfind("\xFE\xFF", 0) == 0) {
      bytes = old + Utf8ToUtf16(text, old[0] == '\xFE');
    } else {
      // Code page 1251: what cannot be written in it is kept as UTF-8 rather than lost.
      std::optional<std::string> narrow = Utf8ToCp1251(text);
      bytes = old + (narrow ? *narrow : text);
    }
  } else if (existing.Status == ReadStatus::Missing) {
    bytes = "\xEF\xBB\xBF" + text;
  } else {
    // Any other read status stops here: writing now would replace the existing log with the new
    // text alone.
    return false;
  }
  std::error_code ec;
  // A bare file name has no folder to create. The error code is not looked at, because the write
  // that follows reports the outcome.
  if (fileName.find('/') != std::string::npos) CreateFolders(ContainingFolder(fileName), ec);
  return WriteFileAtomically(fileName, bytes).Ok;
}

bool TErrorHandler::SaveLog() {
  std::string text;
  for (const auto& line : Log) text += line + "\r\n";
  if (AppendInFileEncoding(LogFileName, text)) return true;
  UI().ShowError(Text(sLogSaveFailed, Language));
  return false;
}

}  // namespace zelvar
