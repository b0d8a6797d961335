#pragma once
#include <vector>

// The stand-in of the in-game log console package: the settings screen's console buttons open its
// windows. Until the console lands, each opening is recorded in order.
enum LogConsoleWindow
{
    kLogConsoleMainWindow = 0,
    kLogConsoleSecondWindow = 1,
};

void LogConsole_OpenMainWindow();
void LogConsole_OpenSecondWindow();
// The windows opened since the last call, oldest first; the record is emptied.
std::vector<LogConsoleWindow> LogConsole_TakeOpened();
