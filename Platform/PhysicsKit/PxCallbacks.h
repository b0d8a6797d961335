#pragma once
// What the engine hands the physics kit: memory, message routing, CPU tasks and byte streams, and
// the version numbers the kit's create functions check.
#include <cstddef>
#include <cstdint>

namespace physx
{
constexpr uint32_t PX_FOUNDATION_VERSION = 1u << 24;                 // 1.0.0
constexpr uint32_t PX_PHYSICS_VERSION = (3u << 24) | (4u << 16);      // 3.4.0
constexpr uint32_t PX_COOKING_VERSION_FAST = PX_PHYSICS_VERSION | (1u << 8);  // 3.4.1 also accepted

// Message codes; the foundation's error level is a mask of them.
enum PxErrorCode : int32_t
{
    eNO_ERROR = 0,
    eDEBUG_INFO = 1,
    eDEBUG_WARNING = 2,
    eINVALID_PARAMETER = 4,
    eINVALID_OPERATION = 8,
    eOUT_OF_MEMORY = 16,
    eINTERNAL_ERROR = 32,
    eABORT = 64,
    ePERF_WARNING = 128,
    eMASK_ALL = -1,
};

class PxAllocatorCallback
{
public:
    virtual ~PxAllocatorCallback() = default;
    // 16-byte aligned.
    virtual void* allocate(size_t size, const char* typeName, const char* file, int line) = 0;
    virtual void deallocate(void* ptr) = 0;
};

class PxErrorCallback
{
public:
    virtual ~PxErrorCallback() = default;
    virtual void reportError(PxErrorCode code, const char* message, const char* file, int line) = 0;
};

class PxBaseTask;

// Runs kit tasks: submitTask must eventually call task.run() and then task.release(), on any thread.
class PxCpuDispatcher
{
public:
    virtual void submitTask(PxBaseTask& task) = 0;
    virtual uint32_t getWorkerCount() const = 0;
    virtual ~PxCpuDispatcher() = default;
};

class PxOutputStream
{
public:
    virtual uint32_t write(const void* src, uint32_t count) = 0;
    virtual ~PxOutputStream() = default;
};

class PxInputStream
{
public:
    // Returns the number of bytes copied; fewer than asked means the data ended.
    virtual uint32_t read(void* dest, uint32_t count) = 0;
    virtual ~PxInputStream() = default;
};

// Four words the filter shader and the queries read; the kit gives them no meaning of its own.
struct PxFilterData
{
    uint32_t word0 = 0, word1 = 0, word2 = 0, word3 = 0;
    PxFilterData() = default;
    PxFilterData(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) : word0(w0), word1(w1), word2(w2), word3(w3) {}
};
}
