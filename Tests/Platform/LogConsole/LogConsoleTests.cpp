/*
 * Checks that openings are logged in call order, repeats included, and that taking the log empties
 * it.
 */
#include <gtest/gtest.h>
#include "Platform/LogConsole/LogConsole.h"

TEST(LogConsoleTest, OpeningsAreRecordedInOrderAndTakenOnce)
{
    // Clears what earlier tests may have left.
    LogConsole_TakeOpened();
    LogConsole_OpenSecondWindow();
    LogConsole_OpenMainWindow();
    LogConsole_OpenSecondWindow();
    EXPECT_EQ((std::vector<LogConsoleWindow>{kLogConsoleSecondWindow, kLogConsoleMainWindow, kLogConsoleSecondWindow}),
              LogConsole_TakeOpened());
    EXPECT_TRUE(LogConsole_TakeOpened().empty());
}
