#include "Platform/UIKit/UnrecognizedSelector.h"
#include <cstdio>
#include <cstdlib>

void AbortOnUnrecognizedSelector(const char* method, const void* instance)
{
    std::fprintf(stderr, "%s: unrecognized selector sent to instance %p\n", method, instance);
    std::fflush(stderr);
    std::abort();
}
