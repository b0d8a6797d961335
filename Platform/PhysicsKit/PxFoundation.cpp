/*
 * Holds the one current foundation in a file-level pointer and formats messages for its error
 * callback. Both reporting functions end in Forward, but the free one drops the message when no
 * foundation exists. Release clears the pointer, after which a new foundation can be created.
 */
#include "Platform/PhysicsKit/PxFoundation.h"
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace physx
{
namespace
{
PxFoundation* gFoundation = nullptr;

void Forward(PxFoundation& foundation, PxErrorCode code, const char* file, int line, const char* format,
             va_list args)
{
    // Tested before any formatting: a mask of 12 passes codes 4 and 8 and drops 2.
    if ((foundation.getErrorLevel() & static_cast<uint32_t>(code)) == 0)
        return;
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays valid for the
    // second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    foundation.getErrorCallback().reportError(code, text.data(), file, line);
}
}

PxFoundation* PxFoundation::current()
{
    return gFoundation;
}

void PxFoundation::error(PxErrorCode code, const char* file, int line, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Forward(*this, code, file, line, format, args);
    va_end(args);
}

void PxFoundation::release()
{
    if (gFoundation == this)
        gFoundation = nullptr;
    delete this;
}

PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors)
{
    if (version != PX_FOUNDATION_VERSION || gFoundation)
        return nullptr;
    gFoundation = new PxFoundation(allocator, errors);
    return gFoundation;
}

void PxReportError(PxErrorCode code, const char* file, int line, const char* format, ...)
{
    if (!gFoundation)
        return;
    va_list args;
    va_start(args, format);
    Forward(*gFoundation, code, file, line, format, args);
    va_end(args);
}
}
