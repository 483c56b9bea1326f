// The application object: every exception that leaves an event handler reaches the
// error handler instead of ending the process.
#pragma once

#include "frontend/EscapedException.h"

#include <QApplication>

#include <exception>

namespace zelvar {

class TZelvarApplication : public QApplication {
 public:
  TZelvarApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The handler in force (owned by the main window); none: exceptions end the program.
  static TErrorHandler* Handler;
};

// Reports the exception to the handler and brings the window back to the front; ends the
// event loop when the user (or the handler) says so.
void ReportEscapedExceptionAndRaise(TErrorHandler& handler, std::exception_ptr error);

}  // namespace zelvar
