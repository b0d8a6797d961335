#pragma once
// The kit's foundation: the one place where kit memory and kit messages meet the engine's callbacks.
// There is at most one foundation at a time; every other kit object is created under it.
#include "Platform/PhysicsKit/PxCallbacks.h"

namespace physx
{
class PxFoundation
{
public:
    PxAllocatorCallback& getAllocator() const { return *m_Allocator; }
    PxErrorCallback& getErrorCallback() const { return *m_ErrorCallback; }
    // Codes outside the mask are not passed to the error callback.
    void setErrorLevel(uint32_t mask) { m_ErrorLevel = mask; }
    uint32_t getErrorLevel() const { return m_ErrorLevel; }
    // printf-style; the kit's own messages go through here.
    void error(PxErrorCode code, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 5, 6)));
    void release();

    // The foundation in use, or null.
    static PxFoundation* current();

private:
    friend PxFoundation* PxCreateFoundation(uint32_t, PxAllocatorCallback&, PxErrorCallback&);
    PxFoundation(PxAllocatorCallback& allocator, PxErrorCallback& errors)
        : m_Allocator(&allocator), m_ErrorCallback(&errors)
    {
    }
    PxAllocatorCallback* m_Allocator;
    PxErrorCallback* m_ErrorCallback;
    uint32_t m_ErrorLevel = 0xffffffffu;
};

// Null on a version mismatch or while another foundation exists.
PxFoundation* PxCreateFoundation(uint32_t version, PxAllocatorCallback& allocator, PxErrorCallback& errors);

// Reports through the current foundation, if any.
void PxReportError(PxErrorCode code, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
}
