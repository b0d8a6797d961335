#pragma once

// SIGINT and SIGTERM as the system's quit: the handler only writes the signal's number into a pipe; a
// watcher thread reads it and queues `terminate` (with the number) on the main run loop, where the
// application may end as it always does. A second signal ends the process at once by the signal's
// default action, for a clean-up that hangs. A signal ignored when the player starts stays ignored.
// Installed once per process; false when the pipe or the thread cannot be made.
bool InstallTerminationSignals(void (*terminate)(int signal));
