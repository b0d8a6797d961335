#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GI/Enlighten/GIDebugTextureHash.h"
#include "Runtime/Utilities/Hash128.h"

class EnlightenSceneMapping;
class Object;
class Texture2D;

// What the debug view needs of the runtime and the engine. A null entry answers "no" (or nothing).
struct GIDebugViewServices
{
    // The player is running scenes and the runtime manager exists.
    bool (*canDraw)() = nullptr;
    double (*timeSinceStartup)() = nullptr;
    const EnlightenSceneMapping* (*mapping)() = nullptr;
    // The content hash of the texture (system GUID, texture type) and one made for it.
    Hash128 (*textureHash)(const Hash128& guid, int32_t type) = nullptr;
    Texture2D* (*createTexture)(const Hash128& guid, int32_t type) = nullptr;
    // The renderer's bounds, then the texture over it.
    void (*draw)(Texture2D& texture, Object& renderer, int32_t type) = nullptr;
};

// One renderer of the scene's GI renderers as the view steps through them.
struct GIDebugRendererEntry
{
    int32_t renderer;
    Hash128 system;
};
// In mapping order; a terrain split in chunks is listed once, at its first chunk's renderer.
std::vector<GIDebugRendererEntry> BuildGIDebugRendererList(const EnlightenSceneMapping& mapping);

// The process-wide state of the GI debug view: one renderer at a time drawn with one of its
// system's GI textures, optionally stepping through the renderers on a timer. Main thread.
class GIDebugViewState
{
public:
    GIDebugViewState() = default;
    ~GIDebugViewState();
    GIDebugViewState(const GIDebugViewState&) = delete;
    GIDebugViewState& operator=(const GIDebugViewState&) = delete;

    // Moves the selection by step entries, wrapping; an empty list leaves it.
    void Step(int32_t step, const GIDebugViewServices& services);
    // Once per rendered camera.
    void Draw(const GIDebugViewServices& services);

    int32_t selectedRenderer = 0;
    // The GI texture type shown; 3 is irradiance.
    int32_t textureType = 3;
    Hash128 systemGuid;
    Hash128 textureHash;
    Texture2D* texture = nullptr;
    int32_t filterMode = 0;
    bool cycling = false;
    bool cyclingPaused = false;
    int32_t index = 0;
    float interval = 2.0f;
    double nextStepTime = 0.0;
};

// Made at start-up, gone at shutdown; null outside.
GIDebugViewState* GetGIDebugViewState();
void CreateGIDebugViewState();
void DestroyGIDebugViewState();
void SetGIDebugViewServices(const GIDebugViewServices& services);
// Camera rendering's call: draws when the state exists.
void DrawGIDebugView();
void StepGIDebugView(int32_t step);
