/*
 * Turns a caught exception into the report that the error handler logs and shows.
 */
#include "frontend/EscapedException.h"

#include "platform/ThrowSite.h"
#include "platform/TypeNames.h"

namespace zelvar {

RExceptionReport DescribeEscapedException(const std::exception_ptr& error) {
  RExceptionReport report;
  report.ClassName = ExceptionTypeName(error);
  try {
    // Rethrowing is the way to reach the object behind the pointer; a null pointer must not be
    // rethrown. An exception not derived from std::exception leaves Message empty, which the
    // handler shows as "n/a".
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    report.Message = e.what();
  } catch (...) {
  }
  report.Address = LastThrowAddress();
  if (report.Address != 0) {
    const RCodeSymbol symbol = LookupCodeAddress(report.Address);
    report.Offset = symbol.Offset;
    report.Location.Module = symbol.Module;
    report.Location.Procedure = symbol.Procedure;
  }
  return report;
}

bool ReportEscapedException(TErrorHandler& handler, const std::exception_ptr& error) {
  return handler.HandleException(DescribeEscapedException(error));
}

}  // namespace zelvar
