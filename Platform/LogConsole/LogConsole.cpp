/*
 * Keeps the openings in one mutex-guarded list that the open calls fill and the take call drains.
 */
#include "Platform/LogConsole/LogConsole.h"
#include <mutex>

namespace
{
std::mutex s_Lock;
std::vector<LogConsoleWindow> s_Opened;

void Record(LogConsoleWindow window)
{
    std::lock_guard<std::mutex> hold(s_Lock);
    s_Opened.push_back(window);
}
} // namespace

void LogConsole_OpenMainWindow()
{
    Record(kLogConsoleMainWindow);
}

void LogConsole_OpenSecondWindow()
{
    Record(kLogConsoleSecondWindow);
}

std::vector<LogConsoleWindow> LogConsole_TakeOpened()
{
    std::lock_guard<std::mutex> hold(s_Lock);
    std::vector<LogConsoleWindow> opened;
    // Taking and emptying under one lock loses no opening and repeats none.
    opened.swap(s_Opened);
    return opened;
}
