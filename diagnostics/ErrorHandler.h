// The window application's last line of defence: every exception that reaches the event
// loop is written into an in-memory debug log and shown; the log reaches its file at the
// end of the run when debug mode is on or an error was reported.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zelvar {

struct RExceptMessage {
  std::string ID = "n/a";
  std::string Text = "n/a";
};

// "!ABC1234?0Disk full" gives ID ABC1234 and text "Disk full".
RExceptMessage ParseExceptMessage(const std::string& message);

// Where in the program a code address lies, from the platform's own symbol information.
struct RCodeLocation {
  std::string Module = "Not found";
  std::string Procedure = "Not found";
  std::string Unit = "Not found";
  std::uint32_t Line = 0;
};

struct RExceptionReport {
  std::string Message;
  std::string ClassName;
  std::uintptr_t Address = 0;  // 0: unknown
  std::uintptr_t Offset = 0;   // the address's offset in its module; 0: unknown
  RCodeLocation Location;
};

class TErrorHandler {
 public:
  using Facts = std::vector<std::pair<std::string, std::string>>;

  // logFileName: the log's full path. systemFacts and programFacts: the header's
  // "> Operation System" and "> Main program" lines as label and value.
  TErrorHandler(std::string logFileName, Facts systemFacts, Facts programFacts);
  ~TErrorHandler();
  TErrorHandler(const TErrorHandler&) = delete;
  TErrorHandler& operator=(const TErrorHandler&) = delete;

  void SetActive(bool active);
  // Debug mode needs nothing downloaded: locations come from the program's own symbols.
  void SetDebugMode(bool on);
  // Logs and shows the report; gives true when the program is to end.
  bool HandleException(const RExceptionReport& report);
  // Appends the log to its file in the file's own encoding; false (and a message) on failure.
  bool SaveLog();

  bool Active = false;
  bool DebugEnabled = false;
  bool ErrorOccurred = false;
  std::string LogFileName;
  std::uint16_t Language = 1;
  std::vector<std::string> Log;

 private:
  void Start();
  void Stop();
  void Entry(const std::string& line);

  Facts systemFacts_;
  Facts programFacts_;
};

// "dd/mm/yyyy hh:nn:ss" of the current local time.
std::string LogTimestamp();

// Appends text (UTF-8) to a file's existing text, keeping the file's encoding: UTF-8
// with its mark, UTF-16 with its mark, or code page 1251 without one; a new file is
// UTF-8 with a mark. Gives false when the file cannot be read or written.
bool AppendInFileEncoding(const std::string& fileName, const std::string& text);

}  // namespace zelvar
