// The words of the unhandled-error report, in Italian.
#pragma once

#include <exception>
#include <string>

namespace vorniscale {

// What failed, in which operation and at which grid point z (numbers with "."
// and as many digits as tell the double apart): an ArithmeticError names its
// condition and operation, a StuckGridError why the computation was refused;
// any other exception gets a general text with its what(). `error` must
// hold an exception.
std::string errorReportText(const std::exception_ptr& error);

}  // namespace vorniscale
