/*
 * Fills the crash report, refusing threads and frames past fixed limits so that a runaway stack
 * can't grow it without bound.
 */
#include "Runtime/CrashReporting/CrashReportRecord.h"

bool CrashReportRecord::AddThread(const CrashReportThreadRecord& thread)
{
    if (m_Threads.size() >= kMaxThreads)
        return false;
    m_Threads.push_back(thread);
    return true;
}

// Works on the caller's own record. AddThread stores a copy, so frames added to the original
// afterwards don't reach the report.
bool CrashReportRecord::AddFrame(CrashReportThreadRecord& thread, const CrashReportFrame& frame)
{
    if (thread.frames.size() >= kMaxFramesPerThread)
        return false;
    thread.frames.push_back(frame);
    return true;
}

void CrashReportRecord::SetManagedException(const core::string& type, const core::string& message,
                                            const core::string& stackTrace)
{
    hasManagedException = true;
    exceptionType = type;
    exceptionMessage = message;
    exceptionStackTrace = stackTrace;
}

void CrashReportRecord::AddUserMetadata(const core::string& key, const core::string& value)
{
    // Pairs are appended, so a repeated key yields two entries.
    m_UserMetadata.emplace_back(key, value);
}
