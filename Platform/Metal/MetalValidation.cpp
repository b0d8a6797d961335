/*
 * Keeps one process-wide handler behind a mutex and passes reports to it, or to stderr when none
 * is set.
 */
#include "Platform/Metal/MetalValidation.h"

#include <cstdio>
#include <mutex>

namespace
{
std::mutex gHandlerMutex;
MTLValidationHandler gHandler;
}

MTLValidationHandler SetMTLValidationHandler(MTLValidationHandler handler)
{
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    MTLValidationHandler previous = std::move(gHandler);
    gHandler = std::move(handler);
    return previous;
}

void ReportMTLValidationError(const std::string& message)
{
    // The lock is held while the handler runs, so a handler must not report or replace the handler
    // itself.
    std::lock_guard<std::mutex> lock(gHandlerMutex);
    if (gHandler)
        gHandler(message);
    else
        std::fprintf(stderr, "Metal validation: %s\n", message.c_str());
}
