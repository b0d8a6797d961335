/*
 * Bridges engine objects and the streaming job: textures and renderers get an index into a shared
 * data block, and parallel pointer tables here lead from that index back to the object. Data and
 * results are reference-counted and copied on write, so the main thread can register or remove
 * objects while a job still reads the old data block. Update waits for the last job, turns its
 * results into uploads, refreshes renderer records, then lends both blocks to a new job. When
 * streaming is off or the budget is zero, the same step instead brings coarser textures back to
 * the global limit. The functions at the end connect all this to engine hooks, which must be set
 * only while the manager exists.
 */
#include "Runtime/Graphics/TextureStreaming/TextureStreamingManager.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureHooks.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingData.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingJob.h"
#include "Runtime/Graphics/TextureStreaming/TextureStreamingResults.h"
#include "Runtime/Jobs/ScheduleJobs.h"
#include "Runtime/Misc/PlayerFrameServices.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// The hook functions below dereference this without a null check, so it is set before the hooks
// are installed and cleared only after they are removed.
TextureStreamingManager* s_Manager = nullptr;

void RunJob(void* userData)
{
    TextureStreamingJob(*static_cast<TextureStreamingJobData*>(userData));
}

// Bytes of every mip the texture has; the pixel block may be gone once the device has them.
uint64_t TextureMemorySize(const Texture2D& texture)
{
    // Each dimension is halved per mip and held at 1, so a 256x64 texture counts 2x1 at mip 7, not
    // 2x0. A texture reporting no mips or no images still counts as one of each.
    const TextureFormat format = texture.GetTextureFormat();
    uint64_t size = 0;
    for (int32_t m = 0; m < std::max(texture.GetMipmapCount(), 1); ++m)
        size += static_cast<uint64_t>(CalculateImageSize(std::max(texture.GetDataWidth() >> m, 1),
                                                         std::max(texture.GetDataHeight() >> m, 1), format));
    return size * static_cast<uint64_t>(std::max(texture.GetImageCount(), 1));
}

// Length of one column of the upper 3x3 part, which for a local-to-world matrix is the world
// length of that local unit axis.
float AxisLength(const Matrix4x4f& matrix, int column)
{
    const float x = matrix.Get(0, column), y = matrix.Get(1, column), z = matrix.Get(2, column);
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

// Starts inactive and uninitialized, so AddTexture and AddRenderer ignore their calls until the
// first activation gathers the objects that already exist. The starting budget is 512 MB, or
// 536870912 bytes.
TextureStreamingManager::TextureStreamingManager()
    : m_MemoryBudget(static_cast<uint64_t>(512.0 * 1024 * 1024)),
      m_Data(VZ_NEW(TextureStreamingData, kMemTextureStreaming)()),
      m_Results(VZ_NEW(TextureStreamingResults, kMemTextureStreaming)()), m_NonStreamingMemory(0), m_CurrentMemory(0),
      m_DesiredMemory(0), m_TargetMemory(0), m_TotalMemory(0), m_LoadCount(0), m_Dirty(false),
      m_StreamingTextureCount(0), m_BatchCounter(0), m_PendingLoads(0), m_LoadAllPending(false), m_Active(false),
      m_ForcedOff(false), m_AddAllCameras(true), m_DiscardUnused(false), m_Initialized(false),
      m_RenderersPerFrame(512), m_MaxLevelReduction(2), m_MaxFileIORequests(1024), m_LevelAddsAllCameras(true)
{
}

TextureStreamingManager::~TextureStreamingManager()
{
    // The job works on m_JobData, a member of this object, so it has to end before anything here
    // is torn down.
    SyncFence(m_JobFence);
    // Removed streaming textures leave null gaps in this table, hence the check; the other two
    // tables are kept dense. Resetting the indices stops surviving objects from pointing into
    // tables that no longer exist.
    for (Texture2D* texture : m_StreamingTextures)
        if (texture != nullptr)
            texture->SetStreamingIndex(-1);
    for (Texture2D* texture : m_NonStreamingTextures)
        texture->SetStreamingIndex(-1);
    for (Renderer* renderer : m_Renderers)
        renderer->SetTextureStreamingIndex(-1);
    m_Data->Release();
    m_Results->Release();
}

// Copy on write: while a job holds a reference, the manager drops its own and continues on a
// clone, leaving the job's view unchanged. The call can replace m_Data, so references into the old
// block must not be used for writing afterwards. Every write to the data goes through here.
TextureStreamingData& TextureStreamingManager::UnshareData()
{
    if (m_Data->IsShared())
    {
        TextureStreamingData* copy = m_Data->Clone();
        m_Data->Release();
        m_Data = copy;
    }
    return *m_Data;
}

// Works like UnshareData, but the job writes this block, so cloning it during a run could copy
// half-written results. The callers therefore wait on the job fence first.
TextureStreamingResults& TextureStreamingManager::UnshareResults()
{
    if (m_Results->IsShared())
    {
        TextureStreamingResults* copy = m_Results->Clone();
        m_Results->Release();
        m_Results = copy;
    }
    return *m_Results;
}

bool TextureStreamingManager::IsStreamingActive() const
{
    // A budget of zero counts as off, which sends Update down the same path as a disabled quality
    // level.
    return m_Active && m_MemoryBudget != 0 && !m_ForcedOff;
}

// The finest level streaming may load, taken from the global texture limit; a negative limit
// counts as 0, full size.
int32_t TextureStreamingManager::GetLimitLevel() const
{
    return std::max(Texture::GetMasterTextureLimit(), 0);
}

// The coarsest level streaming may fall to. It is never finer than the global limit: a reduction
// of 2 with a limit of 3 gives 3, so the job's level range cannot be inverted.
int32_t TextureStreamingManager::GetMaxLevel() const
{
    return std::max(m_MaxLevelReduction, Texture::GetMasterTextureLimit());
}

int32_t TextureStreamingManager::GetStreamingMipSkip() const
{
    return GetMaxLevel();
}

// Decides the table only at registration. Textures that fail any of the three tests are still
// tracked, because their memory counts as non-streaming.
bool TextureStreamingManager::IsStreamingTexture(const Texture2D& texture) const
{
    return texture.GetStreamingMipmaps() && texture.GetMipmapCount() > 1 && !texture.GetStreamData().path.empty();
}

int32_t TextureStreamingManager::GetLoadedMipLevel(const Texture2D& texture) const
{
    const int32_t index = texture.GetStreamingIndex();
    // Streaming and non-streaming textures use the same index field for two different tables, so
    // the index alone proves nothing; the stored pointer must match as well.
    if (index < 0 || !IsStreamingTexture(texture) || index >= static_cast<int32_t>(m_StreamingTextures.size()) ||
        m_StreamingTextures[index] != &texture)
        return 0;
    // The level is a signed seven-bit number sharing its byte with a flag bit. After masking,
    // values from 64 up are negative: 127 reads as -1, while 3 stays 3.
    const int32_t level = m_Data->GetTextures()[index].loadedLevel & kStreamingLevelMask;
    return level >= 64 ? level - 128 : level;
}

void TextureStreamingManager::AddTexture(Texture2D& texture)
{
    if (!m_Initialized)
        return;
    TextureStreamingData& data = UnshareData();
    if (texture.GetStreamingIndex() >= 0)
        return;
    if (IsStreamingTexture(texture))
    {
        // The record has to start at the level the texture first loads with: the mip skip while
        // streaming is active, otherwise full size.
        const int32_t start = IsStreamingActive() ? GetStreamingMipSkip() : 0;
        const int32_t index = data.AddTexture(texture.GetDataWidth(), texture.GetDataHeight(),
                                              texture.GetTextureFormat(), kStreamingLevelFromCameras,
                                              texture.GetStreamingMipmapsPriority(), start);
        ++m_StreamingTextureCount;
        texture.SetStreamingIndex(index);
        // The data block picks the index, so the pointer table grows to follow it. Entries not yet
        // assigned stay null, and the code that walks the table skips them.
        if (index >= static_cast<int32_t>(m_StreamingTextures.size()))
            m_StreamingTextures.resize(index + 1, nullptr);
        m_StreamingTextures[index] = &texture;
    }
    else
    {
        texture.SetStreamingIndex(static_cast<int32_t>(m_NonStreamingTextures.size()));
        m_NonStreamingTextures.push_back(&texture);
        // The size is stored rather than computed again on removal, so the subtraction matches
        // this addition even if the texture has changed in between.
        m_NonStreamingSizes.push_back(TextureMemorySize(texture));
        m_NonStreamingMemory += m_NonStreamingSizes.back();
    }
    m_Dirty = true;
}

// Finds the right table by comparing pointers, not by asking IsStreamingTexture again, since the
// texture's settings may differ from those it was registered with.
bool TextureStreamingManager::RemoveTexture(Texture2D& texture)
{
    const int32_t index = texture.GetStreamingIndex();
    if (index < 0)
        return false;
    TextureStreamingData& data = UnshareData();
    if (index < static_cast<int32_t>(m_StreamingTextures.size()) && m_StreamingTextures[index] == &texture)
    {
        data.RemoveTexture(index);
        // The slot is emptied but not closed up, because renderer reference lists and the job's
        // results address textures by this index.
        m_StreamingTextures[index] = nullptr;
        --m_StreamingTextureCount;
    }
    else if (index < static_cast<int32_t>(m_NonStreamingTextures.size()) && m_NonStreamingTextures[index] == &texture)
    {
        m_NonStreamingMemory -= m_NonStreamingSizes[index];
        // Nothing refers to non-streaming entries by index except the texture itself, so the last
        // entry fills the gap: removing index 1 of 4 moves entry 3 to 1.
        Texture2D* last = m_NonStreamingTextures.back();
        m_NonStreamingTextures[index] = last;
        m_NonStreamingSizes[index] = m_NonStreamingSizes.back();
        last->SetStreamingIndex(index);
        m_NonStreamingTextures.pop_back();
        m_NonStreamingSizes.pop_back();
    }
    // Has to follow the swap above: when the removed texture is itself the last entry, the swap
    // has just given it a valid index again.
    texture.SetStreamingIndex(-1);
    m_Dirty = true;
    return true;
}

void TextureStreamingManager::AddRenderer(Renderer& renderer)
{
    if (!m_Initialized)
        return;
    // Compacts the reference pool before adding once more than a fifth of it is free. Update does
    // the same at a tenth, but only while streaming is active.
    if (m_Data->GetFreeReferenceRatio() > 0.2f)
        UnshareData().DefragmentReferences();
    TextureStreamingData& data = UnshareData();
    // A renderer that is already registered keeps its record and only has its state refreshed, so
    // repeated calls, as on every activation, are harmless.
    if (renderer.GetTextureStreamingIndex() < 0)
    {
        renderer.SetTextureStreamingIndex(data.AddRenderer());
        m_Renderers.push_back(&renderer);
    }
    UpdateRendererState(renderer, false);
}

bool TextureStreamingManager::RemoveRenderer(Renderer& renderer)
{
    const int32_t index = renderer.GetTextureStreamingIndex();
    if (index < 0)
        return false;
    // The data block fills the gap with another record and returns that record's old index, or a
    // negative value if nothing moved. The pointer table repeats the move and then drops its last
    // entry, so the moved record must be the last one for the two to stay parallel.
    const int32_t moved = UnshareData().RemoveRenderer(index);
    if (moved >= 0)
    {
        m_Renderers[index] = m_Renderers[moved];
        m_Renderers[index]->SetTextureStreamingIndex(index);
    }
    m_Renderers.pop_back();
    renderer.SetTextureStreamingIndex(-1);
    return true;
}

void TextureStreamingManager::OnMaterialChanged(Material& material)
{
    if (!m_Initialized)
        return;
    // Only a material owned by a registered renderer gets past this point; a change to any other
    // material leaves the texture lists as they are.
    Renderer* renderer = dynamic_cast<Renderer*>(GetObjectFromInstanceID(material.GetOwnerRenderer(), false));
    if (renderer == nullptr || renderer->GetTextureStreamingIndex() < 0)
        return;
    // The old references go at once, so the next job no longer counts them. If the renderer is
    // inactive no rebuild is requested now, but becoming active again requests one.
    UnshareData().FreeReferences(renderer->GetTextureStreamingIndex());
    UpdateRendererState(*renderer, true);
}

void TextureStreamingManager::UpdateRendererState(Renderer& renderer, bool force)
{
    StreamingRenderer& record = UnshareData().GetRenderers()[renderer.GetTextureStreamingIndex()];
    GameObject* gameObject = renderer.GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive() && renderer.GetEnabled())
    {
        // The texture list is rebuilt only when a renderer turns active or the caller forces it;
        // one that stays active keeps its list, which saves walking its materials in each batch.
        if ((record.packed & StreamingRenderer::kActive) == 0 || force)
            record.packed |= StreamingRenderer::kRebuildTextures;
        record.packed |= StreamingRenderer::kActive;
    }
    else
        record.packed &= ~StreamingRenderer::kActive;
}

void TextureStreamingManager::RebuildRendererTextures(Renderer& renderer, int32_t index)
{
    TextureStreamingData& data = UnshareData();
    GameObject* gameObject = renderer.GetGameObjectPtr();
    MeshFilter* filter = gameObject != nullptr ? gameObject->QueryComponent<MeshFilter>() : nullptr;
    Mesh* mesh = filter != nullptr ? PPtr<Mesh>(filter->GetSharedMeshID()) : nullptr;
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    // Returning here leaves kRebuildTextures set, so a renderer without a mesh or transform is
    // tried again whenever its batch comes round.
    if (mesh == nullptr || transform == nullptr)
        return;
    const Matrix4x4f matrix = transform->GetLocalToWorldMatrix();
    const float scale = AxisLength(matrix, 0) * AxisLength(matrix, 1) * AxisLength(matrix, 2);

    std::vector<StreamingTextureRef> references;
    auto add = [&](Texture* texture, int32_t uvSet, float tilingX, float tilingY) {
        Texture2D* texture2D = dynamic_cast<Texture2D*>(texture);
        if (texture2D == nullptr || !IsStreamingTexture(*texture2D))
            return;
        const int32_t textureIndex = texture2D->GetStreamingIndex();
        if (textureIndex < 0 || textureIndex >= static_cast<int32_t>(m_StreamingTextures.size()) ||
            m_StreamingTextures[textureIndex] != texture2D)
            return;
        // Tiling repeats the texture over the surface, so the factor is divided by the tiled area:
        // with a scale of 1, a mesh metric of 8 and 2x2 tiling give 2. A zero, tiny or negative
        // product keeps the neutral factor 1, which also avoids dividing by zero.
        const float area = tilingX * tilingY;
        float factor = 1.0f;
        if (area > 1e-6f)
        {
            factor = mesh->GetMeshMetric(uvSet) * scale / area;
            if (factor < 1e-6f)
                factor = 1.0f;
        }
        references.push_back(StreamingTextureRef{textureIndex, factor});
        // Sets only the top bit; the seven bits that GetLoadedMipLevel reads as the level are
        // unchanged.
        data.GetTextures()[textureIndex].loadedLevel |= 0x80;
    };
    // Material textures are measured on the first UV set and skipped without it. A texture used by
    // several slots or properties is added once per use.
    const bool hasUV0 = mesh->HasChannel(kShaderChannelTexCoord0);
    if (hasUV0)
        for (int32_t m = 0; m < renderer.GetMaterialCount(); ++m)
            if (Material* material = renderer.GetMaterialSlot(m))
                for (const auto& entry : material->GetSavedProperties().m_TexEnvs)
                    add(entry.second.m_Texture, 0, entry.second.m_Scale.x, entry.second.m_Scale.y);
    const LightmapSettings* lightmaps = GetLightmapSettingsPtr();
    // Lightmaps are accepted with either UV set but measured with the metric of set 1. A lightmap
    // index at or past the end of the list adds nothing.
    if ((hasUV0 || mesh->HasChannel(kShaderChannelTexCoord0 + 1)) && lightmaps != nullptr &&
        renderer.lightmapIndex < lightmaps->GetLightmaps().size())
    {
        const LightmapData& lightmap = lightmaps->GetLightmaps()[renderer.lightmapIndex];
        add(PPtr<Texture>(lightmap.m_Lightmap), 1, renderer.lightmapScaleOffset[0], renderer.lightmapScaleOffset[1]);
        add(PPtr<Texture>(lightmap.m_DirLightmap), 1, renderer.lightmapScaleOffset[0], renderer.lightmapScaleOffset[1]);
    }
    // An empty list is stored too, replacing earlier references, and the rebuild flag is cleared
    // because the work is complete.
    data.SetReferences(index, references.data(), static_cast<int32_t>(references.size()));
    data.GetRenderers()[index].packed &= ~StreamingRenderer::kRebuildTextures;
}

void TextureStreamingManager::UpdateRendererBatch()
{
    const int32_t count = static_cast<int32_t>(m_Renderers.size());
    const int32_t perBatch = std::max(m_RenderersPerFrame, 1);
    // Rounds up, so 1000 renderers at 512 per batch make two batches, 0 to 511 and 512 to 999. No
    // renderers still count as one batch, and the counter wraps here if removals have left it past
    // the end.
    const int32_t batchCount = std::max(1, (count + perBatch - 1) / perBatch);
    if (m_BatchCounter >= batchCount)
        m_BatchCounter = 0;
    for (int32_t i = m_BatchCounter * perBatch; i < std::min(count, (m_BatchCounter + 1) * perBatch); ++i)
    {
        Renderer& renderer = *m_Renderers[i];
        // The state comes first because it may raise the rebuild flag tested next.
        UpdateRendererState(renderer, false);
        if ((m_Data->GetRenderers()[i].packed & StreamingRenderer::kRebuildTextures) != 0)
            RebuildRendererTextures(renderer, i);
        AABB bounds;
        renderer.GetWorldAABB(bounds);
        // Bounds are copied even for inactive renderers. Between its batches a renderer keeps the
        // bounds of its last turn, so a higher batch count means older positions.
        StreamingRenderer& record = UnshareData().GetRenderers()[i];
        record.center = bounds.center;
        record.extents = bounds.extent;
    }
}

void TextureStreamingManager::FinishPendingLoads()
{
    if (m_PendingLoads == 0)
        return;
    // Counted afresh rather than decremented, so an upload whose texture was removed in the
    // meantime drops out of the total.
    int32_t pending = 0;
    std::vector<StreamingTexture>& records = UnshareData().GetTextures();
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (records[i].IsFree() || !records[i].IsUploadInFlight() || m_StreamingTextures[i] == nullptr)
            continue;
        if (m_StreamingTextures[i]->IsAsyncUploadDone())
            records[i].SetLoadedLevel(records[i].GetRequestedLevel());
        else
            ++pending;
    }
    m_PendingLoads = pending;
}

void TextureStreamingManager::IssueLoadRequests()
{
    const TextureStreamingResults& results = *m_Results;
    // Uploads in flight use up the request limit: with a limit of 1024, 1000 pending and 60
    // listed, 24 entries are looked at. Skipped entries use up their turn too.
    const int32_t count = std::clamp(m_MaxFileIORequests - m_PendingLoads, 0, results.loadListLength);
    std::vector<StreamingTexture>& records = UnshareData().GetTextures();
    for (int32_t n = 0; n < count; ++n)
    {
        const int32_t index = results.loadList[n];
        // The list comes from the previous job, and textures may have been removed since it was
        // scheduled, so each index is checked against the current records.
        if (index >= static_cast<int32_t>(records.size()) || !m_Data->IsTextureActive(index) ||
            m_StreamingTextures[index] == nullptr)
            continue;
        StreamingTexture& record = records[index];
        const int32_t budgeted = results.textures[index].budgetedLevel;
        if (record.IsUploadInFlight() || budgeted == record.GetLoadedLevel())
            continue;
        // The requested level changes only once the upload is queued; after a refusal the record
        // stays as it was and can be picked again later.
        if (!m_StreamingTextures[index]->QueueStreamingUpload(budgeted))
            continue;
        record.requestedLevel = static_cast<uint8_t>(budgeted);
        ++m_PendingLoads;
        ++m_LoadCount;
    }
    m_CurrentMemory = results.currentMemory;
    m_DesiredMemory = results.desiredMemory;
    m_TargetMemory = results.targetMemory;
    m_TotalMemory = results.totalMemory;
}

void TextureStreamingManager::LoadAll()
{
    const int32_t limit = GetLimitLevel();
    // Limits the attempts in one frame, refused uploads included, so returning to the limit level
    // can take several frames.
    int32_t remaining = std::max(0, m_MaxFileIORequests - m_PendingLoads);
    std::vector<StreamingTexture>& records = UnshareData().GetTextures();
    // Uses the last job's order if it covers the current records. If textures were added since, or
    // no job has run, the sizes differ and plain index order is used.
    std::vector<int32_t> order = m_Results->sortedOrder;
    if (order.size() != records.size())
    {
        order.resize(records.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int32_t>(i);
    }
    for (int32_t index : order)
    {
        if (remaining == 0)
            break;
        StreamingTexture& record = records[index];
        // Records a job never saw count too: they may still sit at their first, coarser level.
        if (record.IsFree() || m_StreamingTextures[index] == nullptr || record.GetLoadedLevel() == 0 ||
            record.GetRequestedLevel() == 0)
            continue;
        // Textures coarser than the limit come back to it; those at it stay.
        if (record.GetLoadedLevel() == limit && record.GetRequestedLevel() == limit)
            continue;
        if (m_StreamingTextures[index]->QueueStreamingUpload(limit))
        {
            record.requestedLevel = static_cast<uint8_t>(limit);
            ++m_PendingLoads;
        }
        --remaining;
    }
    // Queueing is not enough to settle a texture: its loaded level changes only when
    // FinishPendingLoads sees the upload done, so LoadAll runs again in later frames until then.
    bool settled = true;
    for (size_t i = 0; i < records.size() && i < m_Results->textures.size(); ++i)
        if (!records[i].IsFree() && records[i].GetLoadedLevel() != m_Results->textures[i].budgetedLevel)
            settled = false;
    m_LoadAllPending = !settled;
}

void TextureStreamingManager::ResetStatistics()
{
    m_CurrentMemory = m_DesiredMemory = m_TargetMemory = m_TotalMemory = 0;
    m_LoadCount = 0;
}

void TextureStreamingManager::RecomputeTotals()
{
    // Counts each live streaming texture at its level 0 size, whatever level is loaded now.
    uint64_t total = m_NonStreamingMemory;
    const std::vector<StreamingTexture>& records = m_Data->GetTextures();
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i].IsFree())
            total += static_cast<uint64_t>(records[i].levelSizes[0]);
    m_TotalMemory = total;
}

bool TextureStreamingManager::PrepareJob()
{
    // Without textures or renderers there is nothing to decide, so Update schedules no job and the
    // fence stays as it was.
    if (m_Data->GetTextures().empty() || m_Data->GetRenderers().empty())
        return false;
    TextureStreamingResults& results = UnshareResults();
    results.maxLevel = static_cast<uint8_t>(GetMaxLevel());
    results.minLevel = static_cast<uint8_t>(GetLimitLevel());
    results.Resize(static_cast<int32_t>(m_Data->GetTextures().size()), static_cast<int32_t>(m_Data->GetRenderers().size()),
                   m_RenderersPerFrame, m_MaxFileIORequests);

    TextureStreamingJobData& job = m_JobData;
    // Falls back to the first batch if the counter lies outside the batch count that the results
    // were just sized for.
    job.batchIndex = m_BatchCounter < results.batchCount ? m_BatchCounter : 0;
    job.memoryBudget = m_MemoryBudget;
    job.nonStreamingMemory = m_NonStreamingMemory;
    job.maxLevel = results.maxLevel;
    job.minLevel = results.minLevel;
    job.discardUnused = m_DiscardUnused;
    job.cameras = m_ExtraCameras;
    if (m_AddAllCameras && m_LevelAddsAllCameras)
        if (RenderManager* renderManager = GetRenderManagerPtr())
            for (const std::list<int32_t>* list : {&renderManager->GetOnscreenCameras(), &renderManager->GetOffscreenCameras()})
                for (int32_t id : *list)
                    if (Camera* camera = dynamic_cast<Camera*>(GetObjectFromInstanceID(id, false)))
                    {
                        CullingParameters parameters{};
                        camera->CalculateCullingParameters(parameters);
                        const LODParameters& lod = parameters.lodParameters;
                        job.cameras.push_back(StreamingCamera{lod.isOrthographic ? 1 : 0, lod.cameraPosition,
                                                              lod.fieldOfView, lod.cameraPixelHeight, 0.0f});
                    }
    // This write comes before the references are taken, because a write after Retain would clone
    // the block and the job would miss it. The pointers are copied last, since unsharing can
    // replace them.
    UnshareData().RefreshActiveFlags();
    // One reference to each block belongs to the job, which releases it when done. Only a caller
    // that schedules the job may therefore call PrepareJob and get true.
    m_Data->Retain();
    m_Results->Retain();
    job.data = m_Data;
    job.results = m_Results;
    return true;
}

void TextureStreamingManager::Update()
{
    if (!m_Initialized)
        return;
    // The results are complete and m_JobData is free for reuse only after this wait.
    SyncFence(m_JobFence);
    // Runs before new requests are issued, so finished uploads make room under the request limit
    // in the same frame.
    FinishPendingLoads();
    if (IsStreamingActive())
    {
        ResetStatistics();
        IssueLoadRequests();
        if (m_Data->GetFreeReferenceRatio() > 0.1f)
            UnshareData().DefragmentReferences();
        // The old results have to be read by IssueLoadRequests before they are compacted and
        // resized for the next job. The renderer batch is refreshed before PrepareJob so that the
        // job sees its new bounds.
        UnshareResults().Compact();
        UpdateRendererBatch();
        if (PrepareJob())
            ScheduleJob(m_JobFence, &RunJob, &m_JobData);
        ++m_BatchCounter;
    }
    else
    {
        if (m_LoadAllPending)
            LoadAll();
        // Without a job the totals change only when textures or the budget do, so they are
        // recomputed only after such a change.
        if (m_Dirty)
        {
            ResetStatistics();
            RecomputeTotals();
        }
    }
    m_Dirty = false;
    // The job has its own copy of these cameras, so clearing the list is what limits them to one
    // frame.
    m_ExtraCameras.clear();
}

void TextureStreamingManager::SwitchOff()
{
    const int32_t limit = GetLimitLevel();
    // Writes the limit level as the target of each live texture, standing in for a job's output,
    // so LoadAll can compare loaded levels with it. Callers wait on the fence first.
    TextureStreamingResults& results = UnshareResults();
    results.textures.resize(m_Data->GetTextures().size(),
                            StreamingTextureResult{kStreamingNoMetric, 0, 0, 0});
    for (size_t i = 0; i < results.textures.size(); ++i)
        if (!m_Data->GetTextures()[i].IsFree())
            results.textures[i].desiredLevel = results.textures[i].budgetedLevel = static_cast<uint8_t>(limit);
    m_LoadAllPending = true;
    m_Dirty = true;
}

void TextureStreamingManager::CheckActivation()
{
    if (m_Active)
    {
        if (!m_Initialized)
        {
            // Set before the loop because AddTexture returns early without it. It stays set when
            // streaming is turned off, so textures continue to be registered and are gathered only
            // once.
            m_Initialized = true;
            dynamic_array<Object*> textures;
            Object::FindObjectsOfType(Texture2D::GetStaticType(), textures, false);
            for (Object* texture : textures)
                AddTexture(*static_cast<Texture2D*>(texture));
        }
        dynamic_array<Object*> renderers;
        Object::FindObjectsOfType(Renderer::GetStaticType(), renderers, false);
        for (Object* object : renderers)
        {
            Renderer* renderer = static_cast<Renderer*>(object);
            if (renderer->IsInScene())
                AddRenderer(*renderer);
        }
    }
    else
    {
        SyncFence(m_JobFence);
        // Dropped levels belong to a scene that may have changed by the next activation. SwitchOff
        // fills the table again straight after this.
        UnshareResults().Reset();
    }
}

void TextureStreamingManager::SetStreamingActive(bool active)
{
    SyncFence(m_JobFence);
    if (active != m_Active)
    {
        m_Active = active;
        CheckActivation();
    }
    // Runs on every call with false, even if streaming was already off, so a new global limit
    // reaches the targets as well.
    if (!active)
        SwitchOff();
}

void TextureStreamingManager::SetMemoryBudget(float megabytes)
{
    // Computed in double and cut to whole bytes: 0.5 gives 524288. Comparing bytes makes setting
    // the same budget again cost nothing, not even a wait for the job.
    const uint64_t budget = static_cast<uint64_t>(static_cast<double>(megabytes) * 1024.0 * 1024.0);
    if (budget == m_MemoryBudget)
        return;
    SyncFence(m_JobFence);
    m_MemoryBudget = budget;
    m_Dirty = true;
    if (budget == 0)
        SwitchOff();
}

void TextureStreamingManager::SetRenderersPerFrame(int32_t count)
{
    // Ignored while streaming is off, so the old batch size stays in force then.
    if (count >= 1 && IsStreamingActive())
        m_RenderersPerFrame = count;
}

void TextureStreamingManager::ApplyQualitySettings(const QualitySetting& level)
{
    // The plain fields come first because activation can register textures, whose starting level
    // depends on the reduction. Renderers per frame comes last because its setter works only once
    // streaming is active with a nonzero budget.
    m_MaxLevelReduction = level.streamingMipmapsMaxLevelReduction;
    m_MaxFileIORequests = level.streamingMipmapsMaxFileIORequests;
    m_LevelAddsAllCameras = level.streamingMipmapsAddAllCameras;
    SetStreamingActive(level.streamingMipmapsActive);
    SetMemoryBudget(level.streamingMipmapsMemoryBudget);
    if (level.streamingMipmapsRenderersPerFrame != m_RenderersPerFrame)
        SetRenderersPerFrame(level.streamingMipmapsRenderersPerFrame);
}

TextureStreamingManager* GetTextureStreamingManager()
{
    return s_Manager;
}

namespace
{
void AddStreamingTexture(Texture2D& texture)
{
    s_Manager->AddTexture(texture);
}

void RemoveStreamingTexture(Texture2D& texture)
{
    s_Manager->RemoveTexture(texture);
}

bool IsManagerStreaming()
{
    return s_Manager->IsStreamingActive();
}

// The same for all textures, so the parameter is unused; AddTexture records this value as the
// starting level while streaming is active.
int32_t StreamingMipSkip(const Texture2D&)
{
    return s_Manager->GetStreamingMipSkip();
}

void AddStreamingRenderer(Renderer& renderer)
{
    s_Manager->AddRenderer(renderer);
}

void RemoveStreamingRenderer(Renderer& renderer)
{
    s_Manager->RemoveRenderer(renderer);
}

void MaterialTextureChanged(Material& material)
{
    s_Manager->OnMaterialChanged(material);
}

void ApplyStreamingQuality(const QualitySetting& level)
{
    s_Manager->ApplyQualitySettings(level);
}

void UpdateManager()
{
    s_Manager->Update();
}
} // namespace

void InstallTextureStreaming()
{
    if (s_Manager != nullptr)
        return;
    // The manager is created before any hook is set, as the hooks call it directly. A second
    // install returns above and keeps the existing manager and its registrations.
    s_Manager = VZ_NEW(TextureStreamingManager, kMemTextureStreaming)();
    // The current hooks are read, changed and written back, so entries in the table that belong to
    // other systems survive.
    TextureHooks hooks = GetTextureHooks();
    hooks.addStreamingTexture = &AddStreamingTexture;
    hooks.removeStreamingTexture = &RemoveStreamingTexture;
    hooks.isStreamingActive = &IsManagerStreaming;
    hooks.getStreamingMipSkip = &StreamingMipSkip;
    SetTextureHooks(hooks);
    SetRendererStreamingHooks(RendererStreamingHooks{&AddStreamingRenderer, &RemoveStreamingRenderer});
    SetMaterialTextureChangedHook(&MaterialTextureChanged);
    SetQualityStreamingHook(&ApplyStreamingQuality);
    GetPlayerFrameServices().textureStreamingUpdate = &UpdateManager;
}

void RemoveTextureStreaming()
{
    if (s_Manager == nullptr)
        return;
    // The reverse of installing: every path into the manager is cut before it is deleted, so no
    // hook can reach a null or destroyed manager.
    GetPlayerFrameServices().textureStreamingUpdate = nullptr;
    SetQualityStreamingHook(nullptr);
    SetMaterialTextureChangedHook(nullptr);
    SetRendererStreamingHooks(RendererStreamingHooks{nullptr, nullptr});
    TextureHooks hooks = GetTextureHooks();
    hooks.addStreamingTexture = nullptr;
    hooks.removeStreamingTexture = nullptr;
    hooks.isStreamingActive = nullptr;
    hooks.getStreamingMipSkip = nullptr;
    SetTextureHooks(hooks);
    VZ_DELETE(s_Manager, kMemTextureStreaming);
    s_Manager = nullptr;
}
