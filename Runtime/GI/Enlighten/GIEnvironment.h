#pragma once
#include <cstddef>
#include <cstdint>
#include "Platform/GIKit/GeoGuid.h"
#include "Runtime/Utilities/Hash128.h"

namespace Enlighten
{
class UpdateManager;
}

// Where the sky goes: the kit's environment of that GUID, with faces of resolution x resolution
// texels, and the hash of the sky it was last sent ((0, 0) for none, all ones to force a resend).
struct GIEnvironmentTarget
{
    Enlighten::UpdateManager* manager;
    Geo::GeoGuid guid;
    int32_t resolution;
    Hash128* sentHash;
};

// The buffer of the one sky that lights every system and probe set from outside: a small cube of
// linear RGBA texels, sent to the kit only when the hash of its source changes.
class GIEnvironment
{
public:
    // Fills six faces of faceSize x faceSize RGBA floats; false when the sky could not be drawn.
    typedef bool (*SkyRenderer)(int32_t faceSize, float* out);

    // Memory of the label GI aligned to 16 bytes, or null when there is none.
    typedef void* (*BufferAllocator)(size_t bytes);

    // Without a renderer the scene's ambient source is drawn; without an allocator the buffer comes
    // from the GI label.
    explicit GIEnvironment(SkyRenderer renderer = nullptr, BufferAllocator allocate = nullptr);
    ~GIEnvironment();
    GIEnvironment(const GIEnvironment&) = delete;
    GIEnvironment& operator=(const GIEnvironment&) = delete;

    static size_t GetFloatCount(int32_t resolution) { return size_t(24) * size_t(resolution) * size_t(resolution); }

    // Sends the sky when the current hash differs from the one last sent; (0, 0) means no sky. A sky
    // that cannot be held or drawn is removed rather than left stale. Either way every system and
    // probe set gets a full update; true then.
    bool Update(const GIEnvironmentTarget& target, const Hash128& current);
    // Caller texels in place of the sky, until the sky's hash moves on from the current one. An
    // empty array only forgets the last hash. False, with nothing changed, for a wrong length or when
    // no buffer can be had.
    bool SetData(const GIEnvironmentTarget& target, const Hash128& current, const float* data, size_t count);

private:
    bool EnsureBuffer(int32_t resolution);
    void FreeBuffer();
    void Send(const GIEnvironmentTarget& target);

    SkyRenderer m_Renderer;
    BufferAllocator m_Allocate;
    float* m_Data = nullptr;
    size_t m_DataSize = 0;
};

// The hash of the scene's ambient source while realtime GI is active, else (0, 0).
Hash128 GetCurrentEnvironmentHash();
