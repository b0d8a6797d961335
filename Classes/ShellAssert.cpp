/*
 * Prints the failure to standard error, flushes it, then aborts the process.
 */
#include "Classes/ShellAssert.h"
#include <cstdio>
#include <cstdlib>

void ShellAssertionFailure(const char* description, const char* file, int line)
{
    std::fprintf(stderr, "*** Assertion failure in %s:%d\n*** %s\n", file, line, description);
    std::fflush(stderr);
    std::abort();
}
