// Feeds one input to the crash report reader. Whatever it accepts, written out again with the wire
// writer, must read back to the very same report.
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Tests/Fuzz/CrashReportFuzzInput.h"

namespace
{
// Checks that parsing and encoding agree: an accepted input is parsed, encoded by
// crashfuzz::EncodeReport and parsed again, and Same compares the two reports field by field. Same
// compares the list sizes before it walks a list, so an index taken from one report is also valid
// in the other.
bool Same(const PlatformCrashReport& a, const PlatformCrashReport& b)
{
    if (a.signal.name != b.signal.name || a.signal.code != b.signal.code || a.signal.address != b.signal.address)
        return false;
    if (a.threads.size() != b.threads.size() || a.images.size() != b.images.size())
        return false;
    for (size_t i = 0; i < a.threads.size(); ++i)
        if (a.threads[i].number != b.threads[i].number || a.threads[i].crashed != b.threads[i].crashed ||
            a.threads[i].frames != b.threads[i].frames)
            return false;
    for (size_t i = 0; i < a.images.size(); ++i)
        if (a.images[i].name != b.images[i].name || a.images[i].uuid != b.images[i].uuid ||
            a.images[i].baseAddress != b.images[i].baseAddress || a.images[i].size != b.images[i].size)
            return false;
    // The exception texts are compared even when both flags are false, although WriteReport then
    // leaves them out; a text the reader stored without setting the flag would show up here as a
    // difference.
    if (a.hasManagedException != b.hasManagedException || a.exceptionType != b.exceptionType ||
        a.exceptionMessage != b.exceptionMessage || a.exceptionStackTrace != b.exceptionStackTrace)
        return false;
    if (a.logMessages.size() != b.logMessages.size() || a.userMetadata != b.userMetadata)
        return false;
    for (size_t i = 0; i < a.logMessages.size(); ++i)
        if (a.logMessages[i].message != b.logMessages[i].message || a.logMessages[i].timestamp != b.logMessages[i].timestamp ||
            a.logMessages[i].frame != b.logMessages[i].frame || a.logMessages[i].type != b.logMessages[i].type)
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlatformCrashReport report;
    std::string error;
    if (!ParseCrashReport(data, size, report, error))
    {
        // Rejecting an input is fine, but the reader has to say why: a refusal with no error text
        // counts as a failure.
        if (error.empty())
            std::abort();
        return 0;
    }
    const std::vector<uint8_t> again = crashfuzz::EncodeReport(report);
    PlatformCrashReport reread;
    // The order matters: an empty encoding ends the check before it is parsed, and reread is
    // compared only after a successful parse. A memory file that could not be made therefore
    // aborts as well.
    if (again.empty() || !ParseCrashReport(again.data(), again.size(), reread, error) || !Same(report, reread))
        std::abort();
    return 0;
}
