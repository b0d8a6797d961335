#pragma once
#include <cstdint>
#include <vector>
#include "Platform/VO2ROD/ScriptingAPI.h"

class Camera;
class Object;

// The native side of one frame of managed rendering: built by the render manager on its stack for
// the frame's call, destroyed when it returns. What the managed pipeline obtains through it
// (temporary textures, retained command buffers, culling results) is given back on destruction.
class ScriptableRenderContext
{
public:
    typedef void (*RenderCallback)(ScriptableRenderContext& context, void* userData);

    ScriptableRenderContext();
    ~ScriptableRenderContext();
    ScriptableRenderContext(const ScriptableRenderContext&) = delete;
    ScriptableRenderContext& operator=(const ScriptableRenderContext&) = delete;

    // Calls the managed render loop for the cameras; nothing without a scripting runtime.
    void Render(const std::vector<Camera*>& cameras, RenderCallback callback, void* userData);

    // Each is given back when the context goes.
    void AddTemporaryTexture(void* texture) { m_TemporaryTextures.push_back(texture); }
    // The context holds one reference of each.
    void RetainCommandBuffer(void* buffer) { m_CommandBuffers.push_back(buffer); }
    void AddCullResults(void* results) { m_CullResults.push_back(results); }

    struct Entry
    {
        uint64_t first;
        uint64_t second;
    };
    std::vector<Entry>& GetEntries() { return m_Entries; }
    RenderCallback GetCallback() const { return m_Callback; }
    void* GetUserData() const { return m_UserData; }

    // The material shared by every context for blits; null while its shader is missing.
    static Object* GetBlitMaterial();

private:
    std::vector<Entry> m_Entries;
    std::vector<void*> m_TemporaryTextures;
    RenderCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    std::vector<void*> m_CommandBuffers;
    std::vector<void*> m_CullResults;
};
