#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/Hash128.h"

namespace Enlighten
{
class UpdateManager;
}

// The one sky that lights every system and probe set from outside: a small cube of linear RGBA
// texels, sent to the kit only when the hash of its source changes.
class GIEnvironment
{
public:
    static constexpr int32_t kDefaultResolution = 8;
    // Fills six faces of faceSize x faceSize RGBA floats; false when the sky could not be drawn.
    typedef bool (*SkyRenderer)(int32_t faceSize, float* out);

    explicit GIEnvironment(int32_t resolution = kDefaultResolution, SkyRenderer renderer = nullptr);
    ~GIEnvironment();
    GIEnvironment(const GIEnvironment&) = delete;
    GIEnvironment& operator=(const GIEnvironment&) = delete;

    int32_t GetResolution() const { return m_Resolution; }
    size_t GetFloatCount() const { return size_t(24) * size_t(m_Resolution) * size_t(m_Resolution); }
    const Hash128& GetHash() const { return m_Hash; }
    // The next update sends the sky again.
    void Invalidate() { m_Hash = Hash128(~uint64_t(0), ~uint64_t(0)); }
    // As after a fresh update manager: the kit has no sky.
    void Reset() { m_Hash = Hash128(); }

    // Sends the sky when the current hash differs from the last one sent; (0, 0) means no sky. A sky
    // that cannot be held or drawn is removed rather than left stale. True when something was sent,
    // so every system and probe set needs a full update.
    bool Update(const Hash128& current, Enlighten::UpdateManager* manager);
    // Caller texels in place of the sky, until the sky's hash moves on from the current one. An
    // empty array only forgets the last hash. False, with nothing changed, for a wrong length or
    // when no buffer can be had; sent tells whether a full update is due.
    bool SetData(const float* data, size_t count, const Hash128& current, Enlighten::UpdateManager* manager,
                 bool& sent);

private:
    size_t GetByteCount() const { return GetFloatCount() * sizeof(float); }
    bool EnsureBuffer();
    void FreeBuffer();

    int32_t m_Resolution;
    SkyRenderer m_Renderer;
    float* m_Data = nullptr;
    size_t m_DataSize = 0;
    Hash128 m_Hash;
};

// The hash of the scene's ambient source while realtime GI is active, else (0, 0).
Hash128 GetCurrentEnvironmentHash();
