/*
 * Stops exceptions thrown by event handlers from unwinding into Qt's event loop. notify passes
 * each one to ReportEscapedException, which fills a report with class, message and throw position
 * and gives it to the installed handler. The handler's answer decides whether the loop goes on or
 * ends with code 1.
 */
#include "ui/ZelvarApplication.h"

#include <QWidget>

#include "platform/ThrowSite.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace zelvar {

TErrorHandler* TZelvarApplication::Handler = nullptr;

namespace {

std::string Demangled(const char* name) {
  int status = 0;
  // __cxa_demangle allocates with malloc, hence free as deleter; "St9exception" becomes
  // "std::exception", and a failure falls back to the raw name.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(name);
}

}  // namespace

TZelvarApplication::TZelvarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZelvarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (Handler == nullptr) throw;
    ReportEscapedException(*Handler, std::current_exception());
    return true;
  }
}

void ReportEscapedException(TErrorHandler& handler, std::exception_ptr error) {
  RExceptionReport report;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    report.Message = e.what();
    report.ClassName = Demangled(typeid(e).name());
  } catch (...) {
    // Without a std::exception there is no what() to read, so only the type is reported: throw 42
    // gives "int".
    const std::type_info* type = abi::__cxa_current_exception_type();
    report.ClassName = type != nullptr ? Demangled(type->name()) : "unknown";
  }
  // Where it was thrown, by the throw hook and the program's own symbols.
  report.Address = LastThrowAddress();
  if (report.Address != 0) {
    const RCodeSymbol symbol = LookupCodeAddress(report.Address);
    report.Offset = symbol.Offset;
    report.Location.Module = symbol.Module;
    report.Location.Procedure = symbol.Procedure;
  }
  const bool exit = handler.HandleException(report);
  // Null when none of the application's windows has focus.
  if (QWidget* window = QApplication::activeWindow()) {
    window->raise();
    window->activateWindow();
  }
  // Ending is the loop's normal end: the main window goes, the handler saves the log.
  if (exit) QCoreApplication::exit(1);
}

}  // namespace zelvar
