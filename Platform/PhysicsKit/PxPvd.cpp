/*
 * Hands out heap-allocated transport records, which the caller ends with release.
 */
#include "Platform/PhysicsKit/PxPvd.h"

namespace physx
{
PxPvd* PxCreatePvd(PxFoundation&)
{
    return nullptr;
}

PxPvdTransport* PxDefaultPvdSocketTransportCreate(const char* host, int32_t port, uint32_t timeoutMilliseconds)
{
    // A null host is replaced because std::string cannot be built from a null pointer.
    return new PxPvdTransport(PxPvdTransport::Kind::eSOCKET, host ? host : "", port, timeoutMilliseconds);
}

PxPvdTransport* PxDefaultPvdFileTransportCreate(const char* path)
{
    return new PxPvdTransport(PxPvdTransport::Kind::eFILE, path ? path : "", 0, 0);
}
}
