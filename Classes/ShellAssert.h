#pragma once

// The platform's assertion handler for misuse of the shell: the description with the source file
// (from "Classes/" on) and line, then the process stops.
[[noreturn]] void ShellAssertionFailure(const char* description, const char* file, int line);
#define SHELL_ASSERT_FAILURE(description, file, line) ShellAssertionFailure((description), (file), (line))
