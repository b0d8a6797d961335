#pragma once
#include <cstdint>

struct GraphicsCaps;

// Process-wide instancing capabilities, fixed once the graphics capabilities are final.
namespace Instancing
{
enum CapsFlags : int32_t
{
    kCapsSupported = 1,
    // Per-instance data lives in constant buffers that the device binds per draw.
    kCapsConstantBuffers = 2,
    // Instance counts round up to 32 and bound sizes up to 2,048 bytes (OpenGL ES 3 class devices).
    kCapsRoundedBuffers = 4,
    // Constant buffers are bound with their exact size (Metal class devices).
    kCapsExactBufferSize = 8,
};

enum : uint32_t
{
    kUnlimitedInstanceCount = 0xFFFFFFFFu
};

enum
{
    kMaxConstantBufferSize = 65536,
    kInstanceCountRounding = 32,
    kConstantBufferSizeRounding = 2048,
};

struct Caps
{
    int32_t flags = 0;
    int32_t maxConstantBufferSize = 0;
    uint32_t maxInstanceCount = kUnlimitedInstanceCount;
};

// The pure rule: what a device of this renderer type with these capability values may do.
Caps ComputeCaps(bool instancingSupported, int32_t constantBufferMaxSize, int32_t rendererType,
                 uint32_t capsMaxInstanceCount);

// Callback of the caps-final list: reads the global capability record and the current device.
void InitializeCaps();
// The same from explicit inputs (start-up without a device, tests).
void InitializeCaps(const GraphicsCaps& caps, int32_t rendererType);
// Back to the state before any capabilities were known.
void ResetCaps();

const Caps& GetCaps();
inline int32_t GetCapsFlags()
{
    return GetCaps().flags;
}
inline bool IsSupported()
{
    return (GetCaps().flags & kCapsSupported) != 0;
}
// Whether a pass binds constant buffers with rounded counts and sizes.
inline bool UsesRoundedConstantBuffers()
{
    const int32_t both = kCapsConstantBuffers | kCapsRoundedBuffers;
    return (GetCaps().flags & both) == both;
}

// Shader-variant word: mode 1 sets bit 25, mode 2 bit 26, mode 0 clears both.
void SetModeBits(uint32_t& word, int32_t mode);
} // namespace Instancing
