#include "frontend/EscapedException.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zelvar {
namespace {

// The handler is told the exception's own message and its readable type, whatever was thrown.
TEST(EscapedExceptionTest, TheReportNamesTheMessageAndTheType) {
  struct RCase {
    std::exception_ptr Error;
    std::string Message;
    std::string ClassName;
  };
  const RCase cases[] = {
      {std::make_exception_ptr(std::runtime_error("disk gone")), "disk gone", "std::runtime_error"},
      {std::make_exception_ptr(std::out_of_range("index 9")), "index 9", "std::out_of_range"},
      {std::make_exception_ptr(42), "", "int"},
      {nullptr, "", "unknown"},
  };
  for (const RCase& c : cases) {
    const RExceptionReport report = DescribeEscapedException(c.Error);
    EXPECT_EQ(report.Message, c.Message) << c.ClassName;
    EXPECT_EQ(report.ClassName, c.ClassName);
  }
}

}  // namespace
}  // namespace zelvar
