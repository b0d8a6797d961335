#pragma once

// The on-device log console's two windows, as the game opens them: a stand-in that only counts the
// requests until the console itself is part of the player. Main thread only.
struct ConsoleWindowRequests
{
    int main = 0;
    int second = 0;
};

// The main window shows the log.
void ConsoleWindows_OpenMain();
void ConsoleWindows_OpenSecond();
const ConsoleWindowRequests& ConsoleWindows_Requests();
void ConsoleWindows_ForgetRequests();
