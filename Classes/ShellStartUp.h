#pragma once

// What runs before the application object exists: crash capture, the OS-version flags, fall-backs
// for display-link, screen and view methods older systems lack, and the log routing.
void ShellStartUp();
// The player turns crash capture on before the start-up; programs that run the shell in-process (the
// tests) leave it off, so that their own signal handling stays as it was.
void RequestShellCrashCapture(bool on);
bool ShellIsOS91OrNewer();
bool ShellIsOS11OrNewer();

// The program entry on the device: start time, start-up, runtime, shell features, SIGPIPE ignored,
// then the application's run loop with "VuruzAppController" as its delegate. Returns 0 if the
// application object ever returns.
int VuruzMain(int argc, char** argv);
