/*
 * Keeps the selected renderer and the texture shown for it, behind free functions whose drawing
 * and stepping do nothing while the single state does not exist. Step rebuilds the renderer list
 * from the scene mapping and moves the selection. Draw steps on a timer when cycling, remakes the
 * texture when its hash changes and hands it to the draw service. The engine is reached mostly
 * through the GIDebugViewServices table, whose entries are tested for null before use.
 */
#include "Runtime/GI/Enlighten/GIDebugViewState.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/EnlightenSceneMapping.h"
#include "Runtime/GI/Enlighten/GIHashValue.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
GIDebugViewState* s_State = nullptr;
GIDebugViewServices s_Services;

// Whether renderer i is a chunked terrain's entry other than the one of its first chunk system.
bool IsRepeatedTerrainChunk(const EnlightenSceneMapping& mapping, size_t i)
{
    for (const EnlightenTerrainChunksInformation& terrain : mapping.m_TerrainChunks)
    {
        const EnlightenRendererInformation* first = mapping.GetRendererOfSystem(terrain.firstSystemId);
        // Entries of one terrain are recognised by sharing the first chunk's renderer id; of
        // those, just the one at firstIndex is kept.
        if (first == nullptr || first->renderer != mapping.m_Renderers[i].renderer)
            continue;
        const size_t firstIndex = mapping.m_Systems[size_t(terrain.firstSystemId)].rendererIndex;
        return i != firstIndex;
    }
    return false;
}
} // namespace

std::vector<GIDebugRendererEntry> BuildGIDebugRendererList(const EnlightenSceneMapping& mapping)
{
    std::vector<GIDebugRendererEntry> list;
    for (size_t i = 0; i < mapping.m_Renderers.size(); ++i)
    {
        if (IsRepeatedTerrainChunk(mapping, i))
            continue;
        const EnlightenRendererInformation& renderer = mapping.m_Renderers[i];
        // A renderer without a valid system is still listed, with a default hash.
        const bool hasSystem = renderer.systemId >= 0 && size_t(renderer.systemId) < mapping.m_Systems.size();
        list.push_back({renderer.renderer,
                        hasSystem ? ToHash128(mapping.m_Systems[size_t(renderer.systemId)].inputSystemHash) : Hash128()});
    }
    return list;
}

GIDebugViewState::~GIDebugViewState()
{
    if (texture != nullptr)
        DeleteObject(texture);
}

void GIDebugViewState::Step(int32_t step, const GIDebugViewServices& services)
{
    const EnlightenSceneMapping* mapping = services.mapping != nullptr ? services.mapping() : nullptr;
    if (mapping == nullptr)
        return;
    const std::vector<GIDebugRendererEntry> list = BuildGIDebugRendererList(*mapping);
    const int32_t n = int32_t(list.size());
    if (n <= 0)
        return;
    // step % n lies between -(n-1) and n-1, so one correction each way wraps an index that is in
    // range: with n = 5, index 4 and step 1 give 5, then 0; index 0 and step -1 give -1, then 4.
    int32_t i = step % n + index;
    if (i >= n)
        i -= n;
    if (i < 0)
        i += n;
    // index may date from a longer list: 9 with n = 3 and step 1 gives 10, then 7, and is clamped
    // to 2.
    i = i < 0 ? 0 : (i >= n ? n - 1 : i);
    index = i;
    // The position moves on even if the object is gone; the selection then stays as it was, and
    // the next step goes past the gap.
    if (InstanceIDToObject(list[size_t(i)].renderer) != nullptr)
    {
        selectedRenderer = list[size_t(i)].renderer;
        systemGuid = list[size_t(i)].system;
    }
}

void GIDebugViewState::Draw(const GIDebugViewServices& services)
{
    if (services.canDraw == nullptr || !services.canDraw())
        return;
    if (cycling && !cyclingPaused && services.timeSinceStartup != nullptr)
    {
        const double now = services.timeSinceStartup();
        if (now > nextStepTime)
        {
            // Counted from now, so a long pause costs one step and not a burst of them.
            nextStepTime = now + interval;
            Step(1, services);
        }
    }
    Object* renderer = InstanceIDToObject(selectedRenderer);
    if (renderer == nullptr)
        return;
    const Hash128 hash = services.textureHash != nullptr ? services.textureHash(systemGuid, textureType) : Hash128();
    if (hash != textureHash)
    {
        textureHash = Hash128();
        if (texture != nullptr)
            DeleteObject(texture);
        texture = services.createTexture != nullptr ? services.createTexture(systemGuid, textureType) : nullptr;
        // Recorded even if no texture was made, so creation is not tried again until the hash
        // changes.
        textureHash = hash;
    }
    if (texture == nullptr || services.draw == nullptr)
        return;
    // The filter mode is changed for this draw alone and put back after it.
    const int32_t saved = texture->GetSettings().m_FilterMode;
    texture->SetFilterMode(filterMode);
    services.draw(*texture, *renderer, textureType);
    texture->SetFilterMode(saved);
}

GIDebugViewState* GetGIDebugViewState()
{
    return s_State;
}

void CreateGIDebugViewState()
{
    if (s_State == nullptr)
        s_State = VZ_NEW_ALIGNED(GIDebugViewState, kMemGI, 16)();
}

void DestroyGIDebugViewState()
{
    VZ_DELETE(s_State, kMemGI);
    s_State = nullptr;
}

void SetGIDebugViewServices(const GIDebugViewServices& services)
{
    s_Services = services;
}

void DrawGIDebugView()
{
    if (s_State != nullptr)
        s_State->Draw(s_Services);
}

void StepGIDebugView(int32_t step)
{
    if (s_State != nullptr)
        s_State->Step(step, s_Services);
}
