/*
 * Formats each message into one complete line with local time, process name, process id and thread
 * id, then writes it to the chosen stream. The line is built without the lock, which covers only
 * choosing the stream, writing and flushing. Lines from different threads can therefore land
 * slightly out of time order.
 */
#include "Platform/Foundation/SystemLog.h"
#include <cerrno>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

FILE* s_Stream = nullptr;

void AppendFormatted(std::string& line, const char* format, va_list args)
{
    char buffer[512];
    va_list copy;
    // Formatting uses up an argument list, so the first try works on a copy and args stays fresh
    // for a second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (length < 0)
        return;
    if (static_cast<size_t>(length) < sizeof(buffer))
    {
        line.append(buffer, static_cast<size_t>(length));
        return;
    }
    // Too long for the buffer: a 600-character message grows the line by 601 for vsnprintf's
    // terminator, then the last resize drops that extra byte.
    const size_t start = line.size();
    line.resize(start + static_cast<size_t>(length) + 1);
    std::vsnprintf(&line[start], static_cast<size_t>(length) + 1, format, args);
    line.resize(start + static_cast<size_t>(length));
}
} // namespace

void SystemLogv(const char* format, va_list args)
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    ::localtime_r(&now.tv_sec, &local);
    char prefix[64];
    const int prefixLength = std::snprintf(prefix, sizeof(prefix), "%04d-%02d-%02d %02d:%02d:%02d.%03ld ",
                                           local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                           local.tm_min, local.tm_sec, now.tv_nsec / 1000000);
    std::string line(prefix, prefixLength > 0 ? static_cast<size_t>(prefixLength) : 0);
    line += program_invocation_short_name;
    line += '[';
    line += std::to_string(::getpid());
    line += ':';
    line += std::to_string(static_cast<long>(::syscall(SYS_gettid)));
    line += "] ";
    AppendFormatted(line, format, args);
    if (line.empty() || line.back() != '\n')
        line += '\n';

    // One write per line under the lock, so lines from different threads never mix.
    std::lock_guard<std::mutex> lock(LogMutex());
    FILE* stream = s_Stream != nullptr ? s_Stream : stderr;
    std::fwrite(line.data(), 1, line.size(), stream);
    // Flushed line by line, so what was logged is not left in the stdio buffer if the process
    // crashes.
    std::fflush(stream);
}

void SystemLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SystemLogv(format, args);
    va_end(args);
}

FILE* SetSystemLogStream(FILE* stream)
{
    // Waits for a line being written, so once this returns no log call is still using the previous
    // stream.
    std::lock_guard<std::mutex> lock(LogMutex());
    FILE* previous = s_Stream != nullptr ? s_Stream : stderr;
    s_Stream = stream;
    return previous;
}
