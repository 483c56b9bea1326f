// An exception that left an event handler of a window: what the error handler is told.
#pragma once

#include "diagnostics/ErrorHandler.h"

#include <exception>

namespace zelvar {

// Its message, its type, and where it was thrown (by the throw hook and the program's own
// symbols, when the program was linked with the hook).
RExceptionReport DescribeEscapedException(const std::exception_ptr& error);

// Tells the handler; true when the user (or the handler) chose to end the program.
bool ReportEscapedException(TErrorHandler& handler, const std::exception_ptr& error);

}  // namespace zelvar
