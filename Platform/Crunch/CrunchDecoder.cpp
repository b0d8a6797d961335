/*
 * Forwards the engine's unpacking calls to one process-wide backend, and reports failure while
 * none is installed. Each call loads the atomic pointer once, so the null test and the call use
 * the same object. A context goes to whichever backend is installed at that moment, so change
 * backends only outside a begin/end pair.
 */
#include "Platform/Crunch/CrunchDecoder.h"
#include <atomic>

namespace
{
std::atomic<CrunchDecoderBackend*> s_Backend{nullptr};
}

void SetCrunchDecoderBackend(CrunchDecoderBackend* backend)
{
    s_Backend.store(backend);
}

CrunchUnpackContext CrunchUnpackBegin(const void* data, uint32_t size)
{
    CrunchDecoderBackend* backend = s_Backend.load();
    return backend != nullptr ? backend->UnpackBegin(data, size) : nullptr;
}

bool CrunchGetTextureInfo(const void* data, uint32_t size, CrunchTextureInfo* info)
{
    CrunchDecoderBackend* backend = s_Backend.load();
    // The size must match before the backend may fill the record.
    if (backend == nullptr || info == nullptr || info->structSize != sizeof(CrunchTextureInfo))
        return false;
    return backend->GetTextureInfo(data, size, info);
}

bool CrunchUnpackLevel(CrunchUnpackContext context, void** destinations, uint32_t destinationCount,
                       uint32_t destinationSize, uint32_t rowPitch, uint32_t level)
{
    CrunchDecoderBackend* backend = s_Backend.load();
    // A null context, as a failed begin returns, stops here without reaching the backend.
    return backend != nullptr && context != nullptr &&
           backend->UnpackLevel(context, destinations, destinationCount, destinationSize, rowPitch, level);
}

bool CrunchUnpackEnd(CrunchUnpackContext context)
{
    CrunchDecoderBackend* backend = s_Backend.load();
    return backend != nullptr && context != nullptr && backend->UnpackEnd(context);
}
