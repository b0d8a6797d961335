/*
 * Keeps one counter per console window; Requests returns a live reference, which ForgetRequests
 * sets back to zero.
 */
#include "Game/ConsoleWindows.h"

namespace
{
ConsoleWindowRequests s_Requests;
} // namespace

void ConsoleWindows_OpenMain()
{
    ++s_Requests.main;
}

void ConsoleWindows_OpenSecond()
{
    ++s_Requests.second;
}

const ConsoleWindowRequests& ConsoleWindows_Requests()
{
    return s_Requests;
}

void ConsoleWindows_ForgetRequests()
{
    s_Requests = ConsoleWindowRequests();
}
