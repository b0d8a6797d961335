#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A crash report read back from the bytes the signal handler and the crash callback wrote.

struct CrashReportSignal
{
    std::string name;
    std::string code;
    uint64_t address = 0;
};

struct CrashReportThread
{
    uint64_t number = 0;
    bool crashed = false;
    std::vector<uint64_t> frames; // instruction pointers, innermost first
};

struct CrashReportImage
{
    std::string name;
    std::string uuid;
    uint64_t baseAddress = 0;
    uint64_t size = 0;
};

struct CrashReportLogMessage
{
    std::string message;
    uint64_t timestamp = 0;
    uint32_t frame = 0;
    int32_t type = 0;
};

struct PlatformCrashReport
{
    CrashReportSignal signal;
    std::vector<CrashReportThread> threads;
    // The program itself comes first.
    std::vector<CrashReportImage> images;
    bool hasManagedException = false;
    std::string exceptionType;
    std::string exceptionMessage;
    std::string exceptionStackTrace;
    std::vector<CrashReportLogMessage> logMessages;
    std::vector<std::pair<std::string, std::string>> userMetadata;
};

// False with a reason for bytes that are not a whole report: a truncated or overlong varint, a length
// past the end, a group or unknown wire type, a field of the wrong wire type, or no signal record.
bool ParseCrashReport(const uint8_t* data, size_t size, PlatformCrashReport& report, std::string& error);
