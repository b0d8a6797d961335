#pragma once
#include <functional>

// The Linux player's program: reads its options, opens the window when asked, sets up the stand-ins and
// runs the shell. `configured` (may be empty) runs once the stand-ins are set, before the shell starts.
// Answers the exit status: 2 a bad command line, 1 no window could be opened.
int RunLinuxPlayer(int argc, char** argv, const std::function<void()>& configured);
