/*
 * Holds a crash report as plain values that a caller fills from the inside out: frames go into a
 * thread record, then the finished record goes into the report. The native crash and managed
 * exception fields each have a flag that tells whether they were filled. Log lines and metadata
 * can be cleared and added again without touching the threads.
 */
#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Utilities/CoreString.h"

// The engine's crash report as it is uploaded: the native crash, the managed exception that ended
// the process, recent log lines and the user's metadata.

struct CrashReportFrame
{
    core::string imageUuid;
    core::string imageName;
    uint64_t imageBaseAddress = 0;
    core::string pdbName;
    bool isUserImage = false;
    uint64_t absolutePc = 0;
    uint64_t relativePc = 0;
    bool managed = false;
    core::string managedFrameDesc;
};

struct CrashReportThreadRecord
{
    uint64_t number = 0;
    core::string name;
    bool crashed = false;
    std::vector<CrashReportFrame> frames;
};

struct CrashReportLogRecord
{
    core::string message;
    uint64_t ts = 0;
    uint32_t frame = 0;
    int32_t type = 0;
};

class CrashReportRecord
{
public:
    static constexpr size_t kMaxThreads = 1024;
    // Applies to each thread separately, and only through AddFrame; code that pushes on the frames
    // vector directly isn't held to it.
    static constexpr size_t kMaxFramesPerThread = 2048;

    bool hasNativeCrash = false;
    core::string signalName;
    core::string signalCode;
    uint64_t signalAddress = 0;
    uint64_t signalPc = 0;

    bool hasManagedException = false;
    core::string exceptionType;
    core::string exceptionMessage;
    core::string exceptionStackTrace;

    // False once the limit is held.
    bool AddThread(const CrashReportThreadRecord& thread);
    bool AddFrame(CrashReportThreadRecord& thread, const CrashReportFrame& frame);
    // Refers to the live vector: a later AddThread may reallocate it and invalidate references to
    // its elements.
    const std::vector<CrashReportThreadRecord>& GetThreads() const { return m_Threads; }

    // Sets the flag together with the three strings; a second call replaces the first exception.
    void SetManagedException(const core::string& type, const core::string& message, const core::string& stackTrace);

    void ClearLogMessages() { m_LogMessages.clear(); }
    void AddLogMessage(const CrashReportLogRecord& log) { m_LogMessages.push_back(log); }
    const std::vector<CrashReportLogRecord>& GetLogMessages() const { return m_LogMessages; }

    void ClearUserMetadata() { m_UserMetadata.clear(); }
    void AddUserMetadata(const core::string& key, const core::string& value);
    const std::vector<std::pair<core::string, core::string>>& GetUserMetadata() const { return m_UserMetadata; }

private:
    std::vector<CrashReportThreadRecord> m_Threads;
    std::vector<CrashReportLogRecord> m_LogMessages;
    // A vector of pairs keeps insertion order and duplicate keys, unlike a map.
    std::vector<std::pair<core::string, core::string>> m_UserMetadata;
};
