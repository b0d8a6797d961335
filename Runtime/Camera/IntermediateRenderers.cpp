/*
 * Owns renderers from immediate draw calls and prepares, while adding, the data that culling reads
 * about them. Entries, bounds and culling entries are parallel arrays, so Add and Resize must
 * change all three together. Layer, shadow mode, culling mask and bounds are copied in Add; a
 * later change to the renderer does not reach them.
 */
#include "Runtime/Camera/IntermediateRenderers.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Logging/LogAssert.h"

IntermediateRenderers::IntermediateRenderers()
    : entries(kMemDynamicArray), bounds(kMemDynamicArray), cullingEntries(kMemDynamicArray), lockCount(0)
{
}

IntermediateRenderers::~IntermediateRenderers()
{
    Resize(0);
}

bool IntermediateRenderers::Add(BaseRenderer* renderer, SceneHandle handle)
{
    if (lockCount != 0)
    {
        ErrorString("Unable to add Renderer to the Scene after Culling.\nPossible cause: A Camera callback, such as "
                    "OnPreRender, called Graphics.DrawMesh.\nSolution: If this is the cause, move the callback to "
                    "earlier in the frame, to in OnPreCull, for example.");
        // Nobody else holds the renderer: the caller handed it over.
        delete renderer;
        return false;
    }
    Entry entry = {};
    entry.sceneHandle = handle;
    entry.renderer = renderer;
    entry.layer = static_cast<uint32_t>(renderer->GetLayer());
    // Moves the shadow mode from bits 6-7 of typeAndFlags to bits 30-31: mode 2 becomes
    // 0x80000000.
    entry.flags = ((renderer->typeAndFlags >> 6) & 3u) << Entry::kShadowCastingShift;
    entries.push_back(entry);
    bounds.push_back(renderer->worldBounds);
    RendererEntry culled = {};
    culled.sceneCullingMask = renderer->GetSceneCullingMask();
    culled.renderer = renderer;
    culled.layer = static_cast<int32_t>(entry.layer);
    // The mode is masked but not shifted again, so the shifts of Entry and RendererEntry must
    // agree.
    culled.packed = entry.flags & (3u << RendererEntry::kShadowCastingShift);
    cullingEntries.push_back(culled);
    return true;
}

void IntermediateRenderers::Resize(size_t count)
{
    if (count >= entries.size())
        return;
    // Cut the list first: a renderer's destructor must not find itself still listed.
    dynamic_array<Entry> removed(kMemDynamicArray);
    removed.assign(entries.data() + count, entries.data() + entries.size());
    // All three arrays shrink before the first delete, so their counts agree while destructors
    // run.
    entries.resize_uninitialized(count);
    bounds.resize_uninitialized(count);
    cullingEntries.resize_uninitialized(count);
    for (const Entry& entry : removed)
        delete entry.renderer;
}
