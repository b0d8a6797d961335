/*
 * Runs the custom render textures once per render frame. Textures register themselves on
 * construction and then sit in lists for initialisation, updates and material refreshes.
 * UpdateFrame first brings dependencies, zones and second buffers up to date, then initialises,
 * then updates in an order where a texture comes after those it reads. Material work goes through
 * the installed hooks; without them initialisation clears to a colour. The lists hold raw
 * pointers, so a texture has to be removed before it is destroyed.
 */
#include "Runtime/Graphics/CustomRenderTextureManager.h"
#include <algorithm>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Graphics/CustomRenderTexture.h"
#include "Runtime/Graphics/CustomRenderTextureDrawHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture/GLTextureSettings.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
CustomRenderTextureManager* s_Manager = nullptr;
// Borrowed from whoever installs it, so the table must stay alive until it is replaced or cleared.
const CustomRenderTextureDrawHooks* s_DrawHooks = nullptr;

// A plain function because the same address has to be registered and later unregistered as a
// callback.
void InitializeAllTextures()
{
    if (s_Manager != nullptr)
        s_Manager->InitializeAll();
}

// Removes all occurrences, which matters for the update requests, where one texture may be queued
// several times.
void RemoveAll(std::vector<CustomRenderTexture*>& list, CustomRenderTexture* texture)
{
    list.erase(std::remove(list.begin(), list.end(), texture), list.end());
}

// Makes membership match the flag and changes nothing when it already does, so repeated calls
// neither duplicate an entry nor disturb the order.
void SetListed(std::vector<CustomRenderTexture*>& list, CustomRenderTexture* texture, bool listed)
{
    const bool present = std::find(list.begin(), list.end(), texture) != list.end();
    if (listed && !present)
        list.push_back(texture);
    else if (!listed && present)
        RemoveAll(list, texture);
}
} // namespace

void SetCustomRenderTextureDrawHooks(const CustomRenderTextureDrawHooks* hooks)
{
    s_DrawHooks = hooks;
}

const CustomRenderTextureDrawHooks* GetCustomRenderTextureDrawHooks()
{
    return s_DrawHooks;
}

// A second call keeps the existing manager. Textures join in their constructors, so this has to
// run before the textures it should handle are built.
void CustomRenderTextureManager::Create()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = new CustomRenderTextureManager();
    // A graphics restart loses what the textures held.
    GetGlobalCallbacks().afterPlayerInitEngineGraphics.Register(&InitializeAllTextures);
}

void CustomRenderTextureManager::Destroy()
{
    if (s_Manager == nullptr)
        return;
    // Unregistering first means a graphics restart cannot call into a manager that is being
    // deleted.
    GetGlobalCallbacks().afterPlayerInitEngineGraphics.Unregister(&InitializeAllTextures);
    delete s_Manager;
    s_Manager = nullptr;
}

void CustomRenderTextureManager::AddTexture(CustomRenderTexture& texture)
{
    if (std::find(m_Textures.begin(), m_Textures.end(), &texture) == m_Textures.end())
        m_Textures.push_back(&texture);
    RefreshRealtimeLists(texture);
    AddMaterialRefresh(texture);
}

// Called from the texture's destructor. A pointer left in any of these lists would be used after
// the object is gone.
void CustomRenderTextureManager::RemoveTexture(CustomRenderTexture& texture)
{
    for (std::vector<CustomRenderTexture*>* list :
         {&m_Textures, &m_InitializeRequested, &m_RealtimeInitialize, &m_RealtimeUpdate, &m_UpdateRequested,
          &m_MaterialRefresh[0], &m_MaterialRefresh[1]})
        RemoveAll(*list, &texture);
    // Takes the texture out of the reverse links of those it read. Textures that read this one
    // keep its id in their own sets; FindTexture then returns null for it and the lookups skip it.
    for (int32_t id : texture.GetReads())
        if (CustomRenderTexture* read = FindTexture(id))
            read->GetReadBy().erase(texture.GetInstanceID());
}

void CustomRenderTextureManager::AddMaterialRefresh(CustomRenderTexture& texture)
{
    SetListed(m_MaterialRefresh[m_MaterialRefreshIndex], &texture, true);
}

// Id 0 is a reference to nothing. Null is also the normal answer for ids of textures that are not
// custom render textures, so callers use it as a filter.
CustomRenderTexture* CustomRenderTextureManager::FindTexture(int32_t instanceID) const
{
    if (instanceID == 0)
        return nullptr;
    for (CustomRenderTexture* texture : m_Textures)
        if (texture->GetInstanceID() == instanceID)
            return texture;
    return nullptr;
}

// Rebuilds what the texture reads from its materials and its initialisation texture, and keeps
// both directions in step: if A reads B, then B is in A's reads and A is in B's readers.
void CustomRenderTextureManager::RefreshDependencies(CustomRenderTexture& texture)
{
    int32_t updateHash = 0, initializationHash = 0;
    std::vector<int32_t> referenced;
    if (s_DrawHooks != nullptr)
    {
        s_DrawHooks->computeMaterialHashes(texture, updateHash, initializationHash);
        s_DrawHooks->collectMaterialTextures(texture, referenced);
    }
    // Stored so that the comparison in UpdateFrame reports a difference only after the next
    // change.
    texture.SetMaterialHashes(updateHash, initializationHash);
    const int32_t self = texture.GetInstanceID();
    // The old reverse links are found through the old set of reads, so this has to happen before
    // the set is cleared.
    for (int32_t id : texture.GetReads())
        if (CustomRenderTexture* read = FindTexture(id))
            read->GetReadBy().erase(self);
    texture.GetReads().clear();
    referenced.push_back(texture.GetInitializationTexture().GetInstanceID());
    for (int32_t id : referenced)
    {
        // Reading its own previous content is what the second buffer is for, not an order.
        CustomRenderTexture* read = id != self ? FindTexture(id) : nullptr;
        if (read == nullptr)
            continue;
        texture.GetReads().insert(id);
        read->GetReadBy().insert(self);
    }
    // New links can change the depths, so the current realtime order may no longer hold.
    m_RealtimeUpdateNeedsSort = true;
}

// Returns the length of the longest chain of reads. If C reads B and B reads A, the depths are 2,
// 1 and 0. If two textures read each other, both get 2, and the stable sort keeps them in their
// existing order.
int32_t CustomRenderTextureManager::DependencyDepth(const CustomRenderTexture& texture,
                                                    std::vector<int32_t>& visiting) const
{
    const int32_t self = texture.GetInstanceID();
    // A cycle has no order to keep; it ends the chain.
    if (std::find(visiting.begin(), visiting.end(), self) != visiting.end())
        return 0;
    visiting.push_back(self);
    int32_t depth = 0;
    for (int32_t id : texture.GetReads())
        if (const CustomRenderTexture* read = FindTexture(id))
            depth = std::max(depth, DependencyDepth(*read, visiting) + 1);
    // The vector holds the current path, not everything visited, so a texture reached by two
    // separate routes is counted on both and not mistaken for a cycle.
    visiting.pop_back();
    return depth;
}

void CustomRenderTextureManager::SortByDependencies(std::vector<CustomRenderTexture*>& textures) const
{
    // The longest chain of reads below each texture: everything it reads, directly or through
    // others, has a smaller one, and a texture that reads none has 0.
    std::vector<std::pair<int32_t, CustomRenderTexture*>> ranked;
    ranked.reserve(textures.size());
    std::vector<int32_t> visiting;
    for (CustomRenderTexture* texture : textures)
        ranked.emplace_back(DependencyDepth(*texture, visiting), texture);
    // Textures of equal depth keep the order in which they were listed, and a texture queued more
    // than once keeps all its entries.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const std::pair<int32_t, CustomRenderTexture*>& a,
                        const std::pair<int32_t, CustomRenderTexture*>& b) { return a.first < b.first; });
    for (size_t i = 0; i < ranked.size(); ++i)
        textures[i] = ranked[i].second;
}

void CustomRenderTextureManager::AddInitializeRequest(CustomRenderTexture& texture)
{
    SetListed(m_InitializeRequested, &texture, true);
}

void CustomRenderTextureManager::AddUpdateRequest(CustomRenderTexture& texture)
{
    // Pushed without a duplicate check because each entry stands for one update.
    m_UpdateRequested.push_back(&texture);
}

void CustomRenderTextureManager::RefreshRealtimeLists(CustomRenderTexture& texture)
{
    SetListed(m_RealtimeInitialize, &texture, texture.GetInitMode() == CustomRenderTexture::kModeRealtime);
    // Only a newly added texture calls for sorting; removing one leaves the rest in order.
    const size_t count = m_RealtimeUpdate.size();
    SetListed(m_RealtimeUpdate, &texture, texture.GetUpdateMode() == CustomRenderTexture::kModeRealtime);
    if (m_RealtimeUpdate.size() > count)
        m_RealtimeUpdateNeedsSort = true;
}

// Without a time manager the frame number is 0 and no time passes, so after the first such call
// further ones need force to do any work.
void CustomRenderTextureManager::Update(bool force)
{
    const TimeManager* time = GetTimeManagerPtr();
    UpdateFrame(time != nullptr ? time->GetRenderFrameCount() : 0, time != nullptr ? time->GetDeltaTime() : 0.0f,
                force);
}

// Both resources are made on demand and tried again in later frames while they are null, so a
// shader or device that appears late is still picked up.
void CustomRenderTextureManager::MakeDrawResources()
{
    if (m_BlitMaterial == nullptr && s_DrawHooks != nullptr)
        m_BlitMaterial = s_DrawHooks->createBlitMaterial();
    if (m_DepthState == nullptr && IsGfxDevice())
    {
        GfxDepthState state;
        // Zone draws neither write depth nor get rejected by it, whatever the target's depth
        // buffer holds.
        state.depthWrite = 0;
        state.depthFunc = kFuncAlways;
        m_DepthState = GetGfxDevice().CreateDepthState(state);
    }
}

void CustomRenderTextureManager::RefreshChangedMaterials()
{
    // A refresh may queue textures again; they land in the other list and are taken next round.
    while (!m_MaterialRefresh[0].empty() || !m_MaterialRefresh[1].empty())
    {
        std::vector<CustomRenderTexture*> current;
        // The list is taken out and the index flipped before any refresh runs, so nothing is
        // appended to a list being iterated. When this list is empty and the other is not, the
        // pass just moves on to the other.
        current.swap(m_MaterialRefresh[m_MaterialRefreshIndex]);
        m_MaterialRefreshIndex = 1 - m_MaterialRefreshIndex;
        for (CustomRenderTexture* texture : current)
            RefreshDependencies(*texture);
    }
}

// The order of the steps matters: links and hashes first, then zones and buffers, then
// initialisation, then updates, which may read the content just initialised.
void CustomRenderTextureManager::UpdateFrame(int32_t frame, float deltaTime, bool force)
{
    if (frame == m_LastUpdateFrame && !force)
        return;
    // Stored before the work starts, so a nested call for the same frame without force returns at
    // once.
    m_LastUpdateFrame = frame;
    MakeDrawResources();
    RefreshChangedMaterials();
    for (CustomRenderTexture* texture : m_Textures)
    {
        texture->AddElapsedTime(deltaTime);
        RenderTexture::GetCreated(texture);
        if (texture->AreZonesChanged())
            texture->RebuildZones();
        texture->UpdateSecondBuffer();
        if (s_DrawHooks == nullptr)
            continue;
        int32_t updateHash = 0, initializationHash = 0;
        s_DrawHooks->computeMaterialHashes(*texture, updateHash, initializationHash);
        // Catches property changes made directly on a material, which no setter here sees. The
        // request joins this frame's updates because the list is processed below; for a realtime
        // texture RequestUpdate ignores it.
        if (updateHash != texture->GetMaterialHash() || initializationHash != texture->GetInitializationMaterialHash())
        {
            RefreshDependencies(*texture);
            texture->RequestUpdate(1);
        }
    }
    for (const std::vector<CustomRenderTexture*>* list : {&m_InitializeRequested, &m_RealtimeInitialize})
        for (CustomRenderTexture* texture : *list)
            InitializeTexture(*texture);
    // Requests arrive in any order and are sorted in each frame, while the realtime list persists
    // and is sorted when flagged. Each list is ordered by itself, and requested updates run before
    // realtime ones.
    SortByDependencies(m_UpdateRequested);
    if (m_RealtimeUpdateNeedsSort)
        SortByDependencies(m_RealtimeUpdate);
    for (const std::vector<CustomRenderTexture*>* list : {&m_UpdateRequested, &m_RealtimeUpdate})
        for (CustomRenderTexture* texture : *list)
            UpdateTexture(*texture);
    // Cleared after drawing, so a request is served once.
    m_UpdateRequested.clear();
    m_InitializeRequested.clear();
    m_RealtimeUpdateNeedsSort = false;
}

void CustomRenderTextureManager::InitializeTarget(CustomRenderTexture& texture, RenderTexture& target, int32_t index)
{
    const int32_t dimension = texture.GetDesc().dimension;
    const bool cube = dimension == kTexDimCube;
    const int32_t slice = dimension == kTexDim3D ? index : 0;
    // The target is bound before the hook runs, so when the hook reports that it drew nothing, the
    // clear below reaches the right face or slice.
    RenderTexture::SetActive(&target, 0, cube ? index : -1, slice);
    if (s_DrawHooks != nullptr && s_DrawHooks->drawInitialization(*this, texture, target, cube ? index : slice))
        return;
    GetGfxDevice().Clear(kGfxClearColor, texture.GetInitializationColor(), 1.0f, 0);
}

// Fills one target for a 2D texture, six faces for a cube and volumeDepth slices for a volume,
// then restores the render target that was active before.
void CustomRenderTextureManager::InitializeTexture(CustomRenderTexture& texture)
{
    RenderTexture* previous = RenderTexture::GetActive();
    const RenderTextureDesc& desc = texture.GetDesc();
    const int32_t count = desc.dimension == kTexDim2D ? 1 : (desc.dimension == kTexDimCube ? 6 : desc.volumeDepth);
    for (int32_t i = 0; i < count; ++i)
    {
        // GetTarget is the second buffer when there is one, and the texture itself otherwise.
        InitializeTarget(texture, texture.GetTarget(), i);
        // The texture holds the previous content that the first update reads.
        if (texture.GetSecondBuffer() != nullptr)
            InitializeTarget(texture, texture, i);
    }
    ++m_InitializeCount;
    RenderTexture::SetActive(previous);
}

// Draws one update into each face or slice that is due and restores the previously active target.
// A realtime texture whose interval has not passed returns before any state is touched.
void CustomRenderTextureManager::UpdateTexture(CustomRenderTexture& texture)
{
    if (!texture.TakeUpdateTime())
        return;
    RenderTexture* previous = RenderTexture::GetActive();
    // Brings the texture up to the last result before the material reads it. When double buffered,
    // what is drawn last stays in the second buffer until the next swap.
    texture.SwapBuffers();
    const RenderTextureDesc& desc = texture.GetDesc();
    const bool cube = desc.dimension == kTexDimCube;
    GfxDevice& device = GetGfxDevice();
    for (int32_t target : texture.GetUpdateTargets())
    {
        // Bound after the swap because the copy may leave another target active, and the viewport
        // is set again for each face or slice.
        RenderTexture::SetActive(&texture.GetTarget(), 0, cube ? target : -1, cube ? 0 : target);
        device.SetViewport(GfxRectInt{0, 0, desc.width, desc.height});
        if (s_DrawHooks != nullptr)
            s_DrawHooks->drawUpdate(*this, texture, target);
    }
    texture.CountUpdate();
    RenderTexture::SetActive(previous);
}

// Queues a fresh start for all textures but draws nothing itself; the work happens in the next
// UpdateFrame. Realtime modes ignore the matching request because they run anyway.
void CustomRenderTextureManager::InitializeAll()
{
    for (CustomRenderTexture* texture : m_Textures)
    {
        if (s_DrawHooks != nullptr)
            s_DrawHooks->resetZoneArrays(*texture);
        texture->RequestInitialize();
        texture->RequestUpdate(1);
    }
}

// Null before Create and after Destroy, so callers test the result.
CustomRenderTextureManager* GetCustomRenderTextureManager()
{
    return s_Manager;
}
