/*
 * Turns a PlatformCrashReport into wire-format bytes. Each body function writes the fields of one
 * record and returns their length; WriteReport calls it with -1 to get the length for the record's
 * header, then again with the real descriptor. EncodeReport runs this on a memory file, since the
 * writer takes a descriptor, and reads the bytes back.
 */
#pragma once
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include "Platform/CrashReporter/PlatformCrashReport.h"
#include "Platform/CrashReporter/CrashReportFields.h"
#include "Platform/CrashReporter/ProtobufWireWriter.h"

// A report written back out with the wire writer, field for field as the crash handler and the crash
// callback write it; the fuzzer's round trip and the seeds both use it.
namespace crashfuzz
{
inline size_t WriteString(int fd, uint32_t field, const std::string& text)
{
    return WriteStringField(fd, field, text.data(), text.size());
}

inline size_t SignalBody(int fd, const PlatformCrashReport& r)
{
    return WriteString(fd, 1, r.signal.name) + WriteString(fd, 2, r.signal.code) + WriteVarintField(fd, 3, r.signal.address);
}

// Each frame is a field 3 of its own, so a thread with three frames has five fields.
inline size_t ThreadBody(int fd, const CrashReportThread& t)
{
    size_t n = WriteVarintField(fd, 1, t.number) + WriteVarintField(fd, 2, t.crashed ? 1 : 0);
    for (uint64_t pc : t.frames)
        n += WriteVarintField(fd, 3, pc);
    return n;
}

inline size_t ImageBody(int fd, const CrashReportImage& i)
{
    return WriteString(fd, 1, i.name) + WriteString(fd, 2, i.uuid) + WriteVarintField(fd, 3, i.baseAddress) +
           WriteVarintField(fd, 4, i.size);
}

inline size_t ExceptionBody(int fd, const PlatformCrashReport& r)
{
    return WriteString(fd, 1, r.exceptionType) + WriteString(fd, 2, r.exceptionMessage) +
           WriteString(fd, 3, r.exceptionStackTrace);
}

inline size_t LogBody(int fd, const CrashReportLogMessage& l)
{
    // The cast keeps a negative type to 32 bits: -1 goes out as 4294967295, five varint bytes
    // instead of the ten of a 64-bit -1.
    return WriteString(fd, 1, l.message) + WriteVarintField(fd, 2, l.timestamp) + WriteVarintField(fd, 3, l.frame) +
           WriteVarintField(fd, 4, static_cast<uint32_t>(l.type));
}

inline size_t PairBody(int fd, const std::pair<std::string, std::string>& p)
{
    return WriteString(fd, 1, p.first) + WriteString(fd, 2, p.second);
}

// A header needs the length before the body, so both body calls must get the same record. The
// signal record is written without a condition, the exception only when its flag is set.
inline void WriteReport(int fd, const PlatformCrashReport& r)
{
    WriteMessageHeader(fd, kCrashReportSignal, SignalBody(-1, r));
    SignalBody(fd, r);
    for (const CrashReportThread& t : r.threads)
        WriteMessageHeader(fd, kCrashReportThread, ThreadBody(-1, t)), ThreadBody(fd, t);
    for (const CrashReportImage& i : r.images)
        WriteMessageHeader(fd, kCrashReportImage, ImageBody(-1, i)), ImageBody(fd, i);
    if (r.hasManagedException)
        WriteMessageHeader(fd, kCrashReportManagedException, ExceptionBody(-1, r)), ExceptionBody(fd, r);
    for (const CrashReportLogMessage& l : r.logMessages)
        WriteMessageHeader(fd, kCrashReportLogMessage, LogBody(-1, l)), LogBody(fd, l);
    for (const auto& p : r.userMetadata)
        WriteMessageHeader(fd, kCrashReportUserMetadata, PairBody(-1, p)), PairBody(fd, p);
}

// Empty when no memory file could be made.
inline std::vector<uint8_t> EncodeReport(const PlatformCrashReport& r)
{
    std::vector<uint8_t> bytes;
    const int fd = memfd_create("crash-report", 0);
    if (fd < 0)
        return bytes;
    WriteReport(fd, r);
    // The file starts empty and is written in sequence, so the position after the last write is
    // its size.
    const off_t size = lseek(fd, 0, SEEK_CUR);
    bytes.resize(static_cast<size_t>(size));
    // pread takes its own offset, so the position left at the end does not matter. A short read
    // gives an empty result, never a partial report.
    if (size > 0 && pread(fd, bytes.data(), bytes.size(), 0) != size)
        bytes.clear();
    close(fd);
    return bytes;
}
} // namespace crashfuzz
