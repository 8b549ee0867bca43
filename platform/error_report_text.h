// The words of the unhandled-error report, in Italian.
#pragma once

#include <exception>
#include <string>

namespace vorniscale {

// The report of an error: a computation error gives its own text (what
// failed, where, and why); any other exception gets a general text with its
// what(). `error` must hold an exception.
std::string errorReportText(const std::exception_ptr& error);

}  // namespace vorniscale
