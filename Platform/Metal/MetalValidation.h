#pragma once
#include <functional>
#include <string>

// Where the stand-in reports a use of Metal that the real driver would reject. Tests install a handler
// that turns the report into a failure; the default prints it to stderr.
typedef std::function<void(const std::string& message)> MTLValidationHandler;

// Returns the previous handler. Handlers may be called from the GPU timeline thread.
MTLValidationHandler SetMTLValidationHandler(MTLValidationHandler handler);
void ReportMTLValidationError(const std::string& message);
