#pragma once
#include <cstdarg>
#include <cstdio>

// The system log: each call writes one line "YYYY-MM-DD HH:MM:SS.mmm <process>[<pid>:<thread id>]
// <message>" in local time. A trailing newline in the message is not doubled. Any thread; lines from
// different threads never interleave.
void SystemLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void SystemLogv(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
// Null returns to stderr. Gives the stream used before (stderr when it was the default).
FILE* SetSystemLogStream(FILE* stream);
