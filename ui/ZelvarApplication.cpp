#include "ui/ZelvarApplication.h"

#include <QWidget>

#include "frontend/EscapedException.h"

namespace zelvar {

TErrorHandler* TZelvarApplication::Handler = nullptr;

TZelvarApplication::TZelvarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZelvarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    if (Handler == nullptr) throw;
    ReportEscapedExceptionAndRaise(*Handler, std::current_exception());
    return true;
  }
}

void ReportEscapedExceptionAndRaise(TErrorHandler& handler, std::exception_ptr error) {
  const bool exit = ReportEscapedException(handler, error);
  if (QWidget* window = QApplication::activeWindow()) {
    window->raise();
    window->activateWindow();
  }
  // Ending is the loop's normal end: the main window goes, the handler saves the log.
  if (exit) QCoreApplication::exit(1);
}

}  // namespace zelvar
