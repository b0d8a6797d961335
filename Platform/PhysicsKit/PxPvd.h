#pragma once
// The visual debugger of this kit is absent: PxCreatePvd gives null and transports never connect.
// Transports are real objects so that callers can check which kind they asked for.
#include <cstdint>
#include <string>

namespace physx
{
class PxFoundation;

class PxPvdTransport
{
public:
    enum class Kind
    {
        eSOCKET,
        eFILE,
    };
    PxPvdTransport(Kind kind, std::string target, int32_t port, uint32_t timeoutMilliseconds)
        : kind(kind), target(std::move(target)), port(port), timeoutMilliseconds(timeoutMilliseconds)
    {
    }
    bool connect() { return false; }
    void disconnect() {}
    bool isConnected() const { return false; }
    void release() { delete this; }

    const Kind kind;
    const std::string target;
    const int32_t port;
    const uint32_t timeoutMilliseconds;
};

enum PxPvdInstrumentationFlag : uint32_t
{
    eDEBUG = 1,
    ePROFILE = 2,
    eMEMORY = 4,
    eALL = 7,
};

class PxPvd
{
public:
    virtual bool connect(PxPvdTransport& transport, uint32_t flags) = 0;
    virtual void disconnect() = 0;
    virtual bool isConnected() const = 0;
    virtual void release() = 0;
    virtual ~PxPvd() = default;
};

class PxPvdSceneClient
{
public:
    virtual void setScenePvdFlag(uint32_t flag, bool value) = 0;
    virtual ~PxPvdSceneClient() = default;
};

PxPvd* PxCreatePvd(PxFoundation& foundation);
PxPvdTransport* PxDefaultPvdSocketTransportCreate(const char* host, int32_t port, uint32_t timeoutMilliseconds);
PxPvdTransport* PxDefaultPvdFileTransportCreate(const char* path);
}
