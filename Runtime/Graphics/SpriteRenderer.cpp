/*
 * Connects a sprite and its texture to render nodes, and keeps a second, generated mesh for the
 * sliced and tiled draw modes. Changes of sprite, size or draw mode end in UpdateGeometry, which
 * may leave a tiling job pending, recomputes localBounds and reports the new tiling values to the
 * game object. Node building then picks either the sprite's own render data or m_TilingRenderData,
 * takes a counted mesh reference and passes it to the node hooks. Worker threads build a node when
 * its geometry and materials are ready; otherwise they defer to the main thread, which fills and
 * uploads first. m_TilingJobFence, m_TilingJobPending and m_TilingJobData belong together: the
 * fence has to be waited on before the job's mesh is released or replaced.
 */
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/SpriteRendererAnimationBinding.h"
#include <cmath>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/PageAllocatorCursor.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderNodeFill.h"
#include "Runtime/Camera/RenderNodeQueue.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/Camera/RenderLoops/RenderNodeReferences.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/Graphics/SpriteRendererNodeDraw.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/ColorTransfer.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Serialize/TransferFunctions/ConvertingReadTransfer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

const char* const kSpriteRendererTooManyMaterialsMessage =
    "%s has more than 1 material attached to its SpriteRenderer. Use Debug Inspector to reset the SpriteRenderer's "
    "material list.";

namespace
{
// Empty until InitializeClass sets it. Both node builders test createNodeData and release their
// mesh reference themselves when it is null.
SpriteRendererNodeHooks s_NodeHooks = {};
// Indexed by the mask interaction value. Entry 0 is filled too, but the lookup returns null for
// it.
DeviceStencilState* s_MaskInteractionStates[3] = {};

constexpr uint32_t kSpriteNodeFlagsBuilder = 3;
constexpr uint32_t kSpriteNodeFlagsSingle = 1;
// The transform-type bit for an odd number of negative scales: sprites flip through _Flip instead.
constexpr uint32_t kOddNegativeScaleBit = 4;

// A rect transform reset beside a sprite renderer takes the sprite's size and pivot.
RectTransformSpriteLookup FindSpriteForRectTransform(GameObject& gameObject, RectTransformSpriteInfo& info)
{
    // Fills info only when a sprite resolves; on the two earlier returns it stays as the caller
    // passed it. The rect size is in the sprite's own rect units and pixelsPerUnit goes along with
    // it, while the bounds are passed on as the sprite reports them.
    const SpriteRenderer* renderer = gameObject.QueryComponent<SpriteRenderer>();
    if (renderer == nullptr)
        return kRectTransformNoSpriteRenderer;
    const Sprite* sprite = PPtrResolveTyped<Sprite>(renderer->GetSpriteID(), false);
    if (sprite == nullptr)
        return kRectTransformSpriteRendererWithoutSprite;
    info.rectWidth = sprite->GetRect().width;
    info.rectHeight = sprite->GetRect().height;
    info.pixelsPerUnit = sprite->GetPixelsToUnits();
    const AABB bounds = sprite->GetBounds();
    info.boundsCenter = bounds.center;
    info.boundsExtent = bounds.extent;
    return kRectTransformSpriteRendererWithSprite;
}

// The scripting start-up owns the other entry of the rect transform's hooks.
void SetRectTransformSpriteLookup(RectTransformSpriteLookup (*findSprite)(GameObject&, RectTransformSpriteInfo&))
{
    // Reads the current hooks, changes one entry and writes the whole set back, so the other entry
    // survives.
    RectTransformHooks hooks = GetRectTransformHooks();
    hooks.findSprite = findSprite;
    SetRectTransformHooks(hooks);
}

// Applies the rule of one submesh with indices without logging. The vertex count is not part of
// it, so AddAsRenderNode tests that separately.
bool IsDrawableMesh(const SharedMeshData& mesh)
{
    return mesh.subMeshes.size() == 1 && mesh.GetIndexCount() != 0;
}

// Guards AdjustScaleForDrawMode: a NaN or infinite box would otherwise end up in the transform's
// scale.
bool HasFiniteValues(const AABB& box)
{
    return std::isfinite(box.center.x) && std::isfinite(box.center.y) && std::isfinite(box.center.z) &&
           std::isfinite(box.extent.x) && std::isfinite(box.extent.y) && std::isfinite(box.extent.z);
}

const bool s_SpriteRendererHooksSet = SetNativeClassHooks(
    TypeRecords::SpriteRenderer,
    NativeClassHooks{&NativeObjectFactory<SpriteRenderer>, static_cast<int32_t>(sizeof(SpriteRenderer)),
                     &SpriteRenderer::InitializeClass, nullptr, &SpriteRenderer::CleanupClass});
} // namespace

// Any value other than 1 or 2 gives the default state. With a stencil reference of 1, LEqual
// passes where the buffer holds 1 (1 <= 1) and fails at 0, while Greater passes at 0 (1 > 0) and
// fails at 1.
GfxStencilState GetSpriteMaskInteractionStencilDesc(int32_t interaction)
{
    GfxStencilState state;
    if (interaction != 1 && interaction != 2)
        return state;
    // Inside masks: the mask wrote 1 where it covers; outside: keep what it did not cover.
    const uint8_t compare = interaction == 1 ? kFuncLEqual : kFuncGreater;
    state.enabled = 1;
    state.readMask = 0xFF;
    // Sprites test the stencil without changing it, so what the mask wrote remains for later
    // draws.
    state.writeMask = 0x00;
    state.front = GfxStencilFaceState{compare, kStencilOpKeep, kStencilOpKeep, kStencilOpKeep};
    state.back = state.front;
    return state;
}

// The range check keeps the array index valid. For 1 and 2 the result is still null until
// CreateMaskInteractionStates has run with a device.
DeviceStencilState* GetSpriteMaskInteractionStencilState(int32_t interaction)
{
    return interaction >= 1 && interaction <= 2 ? s_MaskInteractionStates[interaction] : nullptr;
}

// Runs as a callback after the engine graphics have started, because the states need a device.
// Without one the table stays as it is.
void SpriteRenderer::CreateMaskInteractionStates()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    for (int32_t i = 0; i < 3; ++i)
        s_MaskInteractionStates[i] = device->CreateStencilState(GetSpriteMaskInteractionStencilDesc(i));
}

void SetSpriteRendererNodeHooks(const SpriteRendererNodeHooks& hooks)
{
    s_NodeHooks = hooks;
}

SpriteRenderer::SpriteRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSprite, label, mode), m_CachedSprite(nullptr), m_Color(1, 1, 1, 1), m_FlipX(false),
      m_FlipY(false), m_MaskInteraction(0), m_SpriteSortPoint(0), m_TilingRenderData(nullptr), m_Size(1, 1),
      m_DrawMode(0), m_AdaptiveModeThreshold(0.5f), m_SpriteTileMode(0), m_PreviousDrawMode(0),
      m_WasSpriteAssigned(false), m_TilingJobPending(false)
{
    (void)s_SpriteRendererHooksSet;
    // Allocated for the whole life of the renderer: ResetTilingRenderData swaps in a fresh record,
    // so the other methods dereference the pointer without a null test.
    m_TilingRenderData = VZ_NEW(SpriteRenderData, label)();
    // Sprites neither cast nor receive shadows unless asked to.
    SetFlagBits(kCastShadowsShift, 3, 0);
    SetFlagBits(8, 1, 0);
    localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// The wait comes before the release and the delete because a running job may still be filling the
// mesh.
SpriteRenderer::~SpriteRenderer()
{
    DetachFromSprite();
    SyncFence(m_TilingJobFence);
    ReleaseTilingJobMesh();
    VZ_DELETE(m_TilingRenderData, GetMemoryLabel());
}

void SpriteRenderer::ReleaseTilingJobMesh()
{
    // The job data keeps the reference Generate9Slice handed over until the next generation; dropping
    // it only while a job is pending would keep every finished mesh alive.
    if (m_TilingJobData.mesh != nullptr)
        m_TilingJobData.mesh->Release();
    // Clearing the pointer makes a second call harmless; PrepareForDestroy and the destructor both
    // come through here.
    m_TilingJobData.mesh = nullptr;
}

// Starts the fill at most once per generation: a fence that is already set means the job was
// scheduled, so IsGeometryReady and a later PrepareGeometry can both call this. It does not clear
// m_TilingJobPending; that is left to the callers that wait and upload.
void SpriteRenderer::ScheduleTilingJobIfNeeded() const
{
    if (m_TilingJobPending && m_TilingJobFence.IsEmpty() && m_TilingJobData.mesh != nullptr)
        ScheduleSpriteTilingJob(m_TilingJobFence, m_DrawMode, m_TilingJobData);
}

const Vuruz::Type* SpriteRenderer::GetStaticType()
{
    return &TypeRecords::SpriteRenderer;
}

const Vuruz::Type* SpriteRenderer::GetType() const
{
    return &TypeRecords::SpriteRenderer;
}

// Registers the update, node, draw, animation and rect transform entry points of the type.
// CleanupClass takes the renderer type, the node callbacks and the sprite lookup out again.
void SpriteRenderer::InitializeClass()
{
    GetRendererUpdateManager().RegisterRendererType(kRendererSprite, 0, &SpriteRenderer::UpdateTransform,
                                                    &RendererUpdateManager::PrepareAllJob,
                                                    &RendererUpdateManager::PrepareOneJob,
                                                    &RendererUpdateManager::FinishJob);
    RegisterRendererNodeCallbacks(kRendererSprite, &SpriteRenderer::AddRenderNodesMainThread,
                                  &SpriteRenderer::AddRenderNodesJob, nullptr, nullptr);
    // The draws register themselves at start-up; naming them here also keeps them in the link.
    SetSpriteRendererNodeHooks(GetSpriteRendererNodeDrawHooks());
    CallbackArray<>& graphicsStarted = GetGlobalCallbacks().afterInitializeEngineGraphics;
    // The test keeps a repeated initialization from adding the callback twice.
    if (!graphicsStarted.IsRegistered(&SpriteRenderer::CreateMaskInteractionStates))
        graphicsStarted.Register(&SpriteRenderer::CreateMaskInteractionStates);
    RegisterSpriteRendererAnimationBinding();
    SetRectTransformSpriteLookup(&FindSpriteForRectTransform);
}

void SpriteRenderer::CleanupClass()
{
    // The manager may already be gone when classes are cleaned up, hence the pointer form and the
    // null test.
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererSprite);
    RegisterRendererNodeCallbacks(kRendererSprite, nullptr, nullptr, nullptr, nullptr);
    SetRectTransformSpriteLookup(nullptr);
}

void SpriteRenderer::UpdateTransform(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t*,
                                     uint32_t count)
{
    UpdateRendererTransformsOfType(job, entries, count, &TypeRecords::SpriteRenderer, ~kOddNegativeScaleBit);
}

// Looks the sprite up from the stored reference, unlike m_CachedSprite, which holds the result of
// the last RefreshSprite. Id 0 skips the lookup, and callers have to handle null.
Sprite* SpriteRenderer::ResolveSprite() const
{
    return m_Sprite.GetInstanceID() != 0 ? static_cast<Sprite*>(m_Sprite) : nullptr;
}

// Writes the fields directly, so no scale adjustment, geometry update or message happens here.
void SpriteRenderer::ResetFields()
{
    Renderer::ResetFields();
    m_DrawMode = 0;
    m_AdaptiveModeThreshold = 0.5f;
    m_SpriteTileMode = 0;
    m_PreviousDrawMode = 0;
    m_Size = Vector2f(1, 1);
    m_MaskInteraction = 0;
}

void SpriteRenderer::Reset()
{
    Renderer::Reset();
    SetMaterialCount(1);
    if (const GraphicsSettings* settings = GetGraphicsSettingsPtr())
        SetMaterialInstanceID(settings->GetSpritesDefaultMaterial(false), 0);
    // Goes through the setter so that a real mode change also adjusts the scale and rebuilds the
    // geometry. When the mode is already 0 it returns at once.
    SetDrawMode(0);
    // The natural size of the sprite in local units: a rect of 200 by 100 at 100 pixels per unit
    // gives 2 by 1.
    if (Sprite* sprite = ResolveSprite())
        m_Size = Vector2f(sprite->GetRect().width / sprite->GetPixelsToUnits(),
                          sprite->GetRect().height / sprite->GetPixelsToUnits());
    m_SpriteSortPoint = 0;
}

// Keeps the material list at exactly one entry; AddAsRenderNode refuses a renderer with two or
// more.
void SpriteRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    if (GetMaterialCount() != 1)
        SetMaterialCount(1);
}

void SpriteRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    SetupMaterialProperties();
    RefreshSprite(true);
    // With any of the low three bits of mode set, the loaded draw mode is taken as the starting
    // point and the transform keeps its scale. With none set, the fields may have changed on a
    // live object, so a different draw mode has to be compensated in the scale.
    if ((static_cast<int32_t>(mode) & 7) != 0)
    {
        m_PreviousDrawMode = m_DrawMode;
        SyncFence(m_TilingJobFence);
    }
    else
    {
        // A sprite that appeared since the last UpdateGeometry gives the renderer its natural
        // size, as SetSprite does.
        if (!m_WasSpriteAssigned && m_CachedSprite != nullptr)
            m_Size = Vector2f(m_CachedSprite->GetRect().width / m_CachedSprite->GetPixelsToUnits(),
                              m_CachedSprite->GetRect().height / m_CachedSprite->GetPixelsToUnits());
        const int32_t previous = m_PreviousDrawMode;
        m_PreviousDrawMode = m_DrawMode;
        SyncFence(m_TilingJobFence);
        // Has to come before UpdateGeometry, which overwrites the localBounds that the adjustment
        // reads as the old box.
        if (previous != m_DrawMode)
            AdjustScaleForDrawMode();
    }
    UpdateGeometry();
}

// Detaches first so that the sprite no longer refers to this renderer, then waits for the job
// before its mesh is released. Clearing the pending flag keeps a later call from scheduling a fill
// on released data.
void SpriteRenderer::PrepareForDestroy()
{
    DetachFromSprite();
    m_CachedSprite = nullptr;
    Renderer::PrepareForDestroy();
    SyncFence(m_TilingJobFence);
    m_TilingJobPending = false;
    ReleaseTilingJobMesh();
    ResetTilingRenderData();
}

// Drops only the raw pointer, which would dangle otherwise. m_Sprite keeps its id, so a later
// RefreshSprite resolves it again.
void SpriteRenderer::OnSpriteDestroyed()
{
    m_CachedSprite = nullptr;
}

void SpriteRenderer::OnSpriteRenderDataChanged()
{
    SetupMaterialProperties();
    RefreshSprite(true);
    UpdateGeometry();
}

// Does nothing while the resolved sprite equals the cached one. A change inside the same sprite
// therefore reaches the bounds through UpdateGeometry, not through here.
void SpriteRenderer::RefreshSprite(bool updateBounds)
{
    Sprite* sprite = ResolveSprite();
    if (sprite == m_CachedSprite)
        return;
    m_CachedSprite = sprite;
    DetachFromSprite();
    if (updateBounds)
    {
        localBounds = CalculateLocalBounds(m_DrawMode);
        BoundsChanged();
    }
    if (sprite != nullptr)
        AttachToSprite(*sprite);
}

// Compares ids, so setting the same reference again costs nothing. Going from no resolvable sprite
// to a real one resets m_Size to the natural size, while swapping one sprite for another keeps the
// size already set. The old sprite has to be tested before m_Sprite is overwritten.
void SpriteRenderer::SetSprite(int32_t spriteID)
{
    if (spriteID == m_Sprite.GetInstanceID())
        return;
    const PPtr<Sprite> next(spriteID);
    Sprite* incoming = spriteID != 0 ? static_cast<Sprite*>(next) : nullptr;
    if (ResolveSprite() == nullptr && incoming != nullptr)
        m_Size = Vector2f(incoming->GetRect().width / incoming->GetPixelsToUnits(),
                          incoming->GetRect().height / incoming->GetPixelsToUnits());
    m_Sprite = next;
    OnSpriteRenderDataChanged();
}

// The flip needs no new mesh: it is handed to the node data when a node is built. The bounds do
// change, because the pivot need not be in the middle. A sprite that cannot be used falls back to
// the simple-mode box.
void SpriteRenderer::SetFlipX(bool flip)
{
    m_FlipX = flip;
    localBounds = CalculateLocalBounds(IsSpriteUsable() ? m_DrawMode : 0);
    BoundsChanged();
}

void SpriteRenderer::SetFlipY(bool flip)
{
    m_FlipY = flip;
    localBounds = CalculateLocalBounds(IsSpriteUsable() ? m_DrawMode : 0);
    BoundsChanged();
}

// The order matters: AdjustScaleForDrawMode needs the new mode in m_DrawMode but the old box still
// in localBounds, and UpdateGeometry replaces that box.
void SpriteRenderer::SetDrawMode(int32_t mode)
{
    if (mode == m_DrawMode)
        return;
    m_DrawMode = mode;
    AdjustScaleForDrawMode();
    UpdateGeometry();
}

void SpriteRenderer::SetSize(const Vector2f& size)
{
    m_Size = size;
    UpdateGeometry();
}

// Updates the property block at once; nodes already built keep the interaction value they were
// given.
void SpriteRenderer::SetMaskInteraction(int32_t interaction)
{
    m_MaskInteraction = interaction;
    SetupMaterialProperties();
}

AABB SpriteRenderer::CalculateLocalBounds(int32_t drawMode) const
{
    Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The simple mode ignores m_Size and uses the sprite's own bounds.
    if (drawMode == kSpriteDrawModeSimple)
        return sprite->GetBounds(m_FlipX, m_FlipY, false);
    // The box spans m_Size around the pivot at the local origin. With size (4, 2) and pivot (0.25,
    // 0.5), x runs from -1 to 3, giving centre 1 and extent 2; y runs from -1 to 1, giving centre
    // 0 and extent 1. With flip X the ends become 1 and -3, so the centre moves to -1.
    const Vector2f pivot = sprite->GetPivot();
    const float fx = m_FlipX ? -1.0f : 1.0f;
    const float fy = m_FlipY ? -1.0f : 1.0f;
    const float x0 = fx * (-pivot.x * m_Size.x);
    const float x1 = fx * ((1.0f - pivot.x) * m_Size.x);
    const float y0 = fy * (-pivot.y * m_Size.y);
    const float y1 = fy * ((1.0f - pivot.y) * m_Size.y);
    // A flip can put x1 below x0, so the absolute value keeps the extents from going negative. The
    // 0.1 gives the flat mesh some depth.
    return AABB(Vector3f((x0 + x1) * 0.5f, (y0 + y1) * 0.5f, 0.0f),
                Vector3f(std::fabs(x1 - x0) * 0.5f, std::fabs(y1 - y0) * 0.5f, 0.1f));
}

// Without a sprite the block keeps its earlier values. It has to run again whenever the sprite,
// its texture or the mask interaction changes, as nothing here is read back at draw time.
void SpriteRenderer::SetupMaterialProperties()
{
    Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return;
    static const FastPropertyName kMainTex("_MainTex");
    static const FastPropertyName kMainTexTexelSize("_MainTex_TexelSize");
    static const FastPropertyName kMaskInteractionEnabled("_MaskInteractionEnabled");
    // The renderer's block holds these next to whatever a script put there.
    ShaderPropertySheet& sheet = GetOrCreatePropertySheet();
    const PPtr<Texture2D> textureRef = sprite->GetRenderData().texture;
    Texture2D* texture = textureRef.GetInstanceID() != 0 ? static_cast<Texture2D*>(textureRef) : nullptr;
    // A missing texture still writes its properties, with id 0 and a zero vector, so values of an
    // earlier texture do not linger.
    uint32_t textureID = 0;
    Vector4f texel(0, 0, 0, 0);
    if (texture != nullptr)
    {
        textureID = texture->GetTextureID();
        const Vector2f size = texture->GetTexelSize();
        texel = Vector4f(size.x, size.y, static_cast<float>(texture->GetDataWidth()),
                         static_cast<float>(texture->GetDataHeight()));
    }
    sheet.ReserveProperties(3);
    sheet.SetTextureID(kMainTex, textureID, 2, 0);
    sheet.SetVector(kMainTexTexelSize, texel, 0);
    sheet.SetFloat(kMaskInteractionEnabled, 0, m_MaskInteraction != 0 ? 1.0f : 0.0f);
    // Computed last so that the hash covers the three values just written.
    sheet.ComputeHash();
}

// Usable means a cached sprite whose texture resolves, or one flagged to draw without a texture. A
// texture reference that is set but does not resolve counts as no texture.
bool SpriteRenderer::IsSpriteUsable() const
{
    if (m_CachedSprite == nullptr)
        return false;
    const SpriteRenderData& data = m_CachedSprite->GetRenderData();
    return data.texture.GetInstanceID() != 0 ? static_cast<Texture2D*>(data.texture) != nullptr ||
                                                   (data.settingsRaw & kSpriteDrawWithoutTextureBit) != 0
                                             : (data.settingsRaw & kSpriteDrawWithoutTextureBit) != 0;
}

// Callers wait for the tiling fence first, since the record being deleted may own the mesh a job
// is filling.
void SpriteRenderer::ResetTilingRenderData()
{
    VZ_DELETE(m_TilingRenderData, GetMemoryLabel());
    m_TilingRenderData = VZ_NEW(SpriteRenderData, GetMemoryLabel())();
}

// For sliced and tiled modes this prepares the generation but does not wait for it: when
// Generate9Slice returns true, the fill stays pending until node building schedules it. A simple
// draw mode leaves the tiling data alone and refreshes just the bounds.
void SpriteRenderer::UpdateGeometry()
{
    if (!IsSpriteUsable())
    {
        // An unusable sprite drops the old generated mesh, if it has vertices, and leaves without
        // touching the bounds or sending a message. Clearing m_WasSpriteAssigned lets
        // AwakeFromLoad pick the natural size for the next sprite.
        SyncFence(m_TilingJobFence);
        m_WasSpriteAssigned = false;
        if (m_TilingRenderData->GetMeshData().vertexData.GetVertexCount() != 0)
            ResetTilingRenderData();
        return;
    }
    m_WasSpriteAssigned = true;
    int32_t mode = kSpriteDrawModeSimple;
    if (m_DrawMode != kSpriteDrawModeSimple)
    {
        const SpriteRenderData& source = m_CachedSprite->GetRenderData();
        m_TilingRenderData->texture = source.texture;
        m_TilingRenderData->alphaTexture = source.alphaTexture;
        // The previous job has to finish before its mesh reference is dropped and the record is
        // reused for the new generation.
        SyncFence(m_TilingJobFence);
        ReleaseTilingJobMesh();
        // Generate9Slice takes over this reference: into the job data, or released after the fallback.
        SharedMeshData* mesh = m_TilingRenderData->AcquireUniqueMeshData();
        m_TilingJobPending = Generate9Slice(mesh, m_Size, m_DrawMode, m_SpriteTileMode == 1, *m_CachedSprite,
                                            m_TilingJobData, m_AdaptiveModeThreshold);
        if (!m_TilingJobPending)
            m_TilingJobData.mesh = nullptr;
        // The device buffers still hold the previous mesh, so they must be refreshed before the
        // next draw.
        m_TilingRenderData->InvalidateGpuBuffers();
        mode = m_DrawMode;
    }
    localBounds = CalculateLocalBounds(mode);
    BoundsChanged();
    SendTilingPropertyChange();
}

// The message carries a pointer to a local variable, so receivers may use it only during the call
// and must copy what they want to keep.
void SpriteRenderer::SendTilingPropertyChange()
{
    SpriteTilingProperty property;
    FillSpriteTilingProperty(property);
    if ((m_DrawMode != kSpriteDrawModeSimple && m_CachedSprite == nullptr) || GetGameObjectPtr() == nullptr)
        return;
    const EngineMessage& message = EngineMessages::OnSpriteTilingPropertyChange;
    GetGameObject().SendMessageAny(message, MessageData::FromPointer(message.GetParameterType(), &property));
}

// Keeps the sprite's apparent size when the draw mode changes its local box. With scale 3, an old
// extent of 1 and a new extent of 2, the scale becomes 3 * 1 / 2 = 1.5, and 1.5 * 2 covers the
// same 3 units as before. The z scale is left alone.
void SpriteRenderer::AdjustScaleForDrawMode()
{
    if (ResolveSprite() == nullptr || !HasFiniteValues(localBounds))
        return;
    const AABB old = localBounds;
    const AABB next = CalculateLocalBounds(m_DrawMode);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    // A zero extent would turn the scale into infinity; keep the scale then.
    if (transform == nullptr || next.extent.x == 0.0f || next.extent.y == 0.0f)
        return;
    Vector3f scale = transform->GetLocalScale();
    scale.x = scale.x * old.extent.x / next.extent.x;
    scale.y = scale.y * old.extent.y / next.extent.y;
    transform->SetLocalScale(scale);
}

// Converts border and rect to local units by dividing by pixels per unit, so a border of 10 at 100
// pixels per unit becomes 0.1. oldSize is the sprite's natural size and newSize the renderer's.
// Without a cached sprite just the draw mode is filled in.
void SpriteRenderer::FillSpriteTilingProperty(SpriteTilingProperty& property) const
{
    property = SpriteTilingProperty{};
    property.drawMode = m_DrawMode;
    if (m_CachedSprite == nullptr)
        return;
    const float ppu = m_CachedSprite->GetPixelsToUnits();
    const Vector4f& border = m_CachedSprite->GetBorder();
    property.border = Vector4f(border.x / ppu, border.y / ppu, border.z / ppu, border.w / ppu);
    const Rectf& rect = m_CachedSprite->GetRect();
    property.pivot = m_CachedSprite->GetPivot();
    property.oldSize = Vector2f(rect.width / ppu, rect.height / ppu);
    property.newSize = m_Size;
    property.adaptiveTiling = m_SpriteTileMode == 1;
    property.adaptiveTilingThreshold = m_AdaptiveModeThreshold;
}

// The result is borrowed from this renderer or from the sprite, and is null only without a cached
// sprite. The wait has to precede the mesh test because the job fills that mesh. A generated mesh
// that is not drawable falls back to the sprite's own data.
const SpriteRenderData* SpriteRenderer::GetRenderDataForDrawing() const
{
    if (m_CachedSprite == nullptr)
        return nullptr;
    if (m_DrawMode != kSpriteDrawModeSimple)
        SyncFence(m_TilingJobFence);
    if (m_DrawMode != kSpriteDrawModeSimple && IsDrawableMesh(m_TilingRenderData->GetMeshData()))
        return m_TilingRenderData;
    return &m_CachedSprite->GetRenderData();
}

// May wait and upload, so the worker path uses IsGeometryReady instead. Without a sprite it
// reports success, and callers test for the sprite themselves.
bool SpriteRenderer::PrepareGeometry()
{
    if (m_CachedSprite == nullptr)
        return true;
    if (m_DrawMode != kSpriteDrawModeSimple)
    {
        if (m_TilingJobPending)
        {
            ScheduleTilingJobIfNeeded();
            SyncFence(m_TilingJobFence);
        }
        m_TilingRenderData->UpdateGpuBuffers();
        // Cleared after the fill and upload, so the next node build reuses the mesh and workers
        // can see the geometry as ready.
        m_TilingJobPending = false;
        return true;
    }
    return m_CachedSprite->PrepareRenderData(true);
}

// The pending flag stays set even after the job has finished, so a freshly generated mesh is
// deferred once to the main thread, which uploads it and clears the flag.
bool SpriteRenderer::IsGeometryReady() const
{
    if (m_CachedSprite == nullptr)
        return false;
    if (m_DrawMode == kSpriteDrawModeSimple)
        return m_CachedSprite->IsRenderDataReady();
    // Started here so that the fill overlaps the rest of the node building; never waited for here.
    ScheduleTilingJobIfNeeded();
    return !m_TilingJobPending && !m_TilingRenderData->AreUVsDirty() && !m_TilingRenderData->AreBuffersDirty();
}

// Returns false without advancing writeIndex, so the slot goes to the next renderer. The geometry
// must have been prepared or found ready beforehand.
bool SpriteRenderer::BuildNode(RenderNodeBuildContext& context, bool mainThread)
{
    const SpriteRenderData* data = GetRenderDataForDrawing();
    if (data == nullptr)
        return false;
    // This reference has to end up in one place: released on the early return, handed to
    // createNodeData, or released when no hook is set.
    SharedMeshData* mesh = data->AcquireMeshData();
    if (!CheckSpriteMeshDrawable(*mesh, this))
    {
        mesh->Release();
        return false;
    }
    RenderNode& node = context.header->queue->GetNodes()[context.writeIndex];
    const RendererEntry& entry = context.GetEntry();
    FillRenderNodeBasicData(*this, node, 0.0f);
    const ShaderPropertySheet* sheet = GetRendererPropertyBlock();
    FillRenderNodeCustomProperties(&sheet, 1, context.pages, node);
    node.lodMask = entry.lodMask;
    node.instanceID = GetInstanceID();
    // Sort point 1 replaces the node's world box with one built through the sprite box helpers;
    // otherwise the box set up earlier stays.
    if (m_SpriteSortPoint == 1)
    {
        const AABB local = m_DrawMode != kSpriteDrawModeSimple
                               ? CalculateSizedSpriteLocalBounds(CalculateLocalBounds(m_DrawMode),
                                                                 m_CachedSprite->GetPivot(), m_FlipX, m_FlipY)
                               : CalculateSpriteLocalBounds(*m_CachedSprite, m_FlipX, m_FlipY);
        node.worldAABB = TransformSpriteAABB(local, worldMatrix);
    }
    (void)mainThread;
    FillRenderNodeMaterials(*this, context.pages, node);
    // Nodes showing the same sprite get the same key.
    node.batchKey = m_CachedSprite->GetSpriteID();
    if (s_NodeHooks.createNodeData != nullptr)
    {
        node.customData = s_NodeHooks.createNodeData(context.pages, *data, mesh, m_Color, m_FlipX, m_FlipY,
                                                     m_MaskInteraction);
        node.drawNode = s_NodeHooks.draw;
        node.drawBatch = s_NodeHooks.drawBatch;
        node.cleanup = s_NodeHooks.release;
    }
    else
        mesh->Release();
    node.typeFlags = kSpriteNodeFlagsBuilder;
    ++context.writeIndex;
    return true;
}

// Here the thread may block, so geometry is prepared on the spot. Renderers without a sprite, or
// whose preparation fails, add no node.
void SpriteRenderer::AddRenderNodesMainThread(RenderNodeBuildContext& context)
{
    const auto build = [](Renderer& entry, RenderNodeBuildContext& run)
    {
        SpriteRenderer& renderer = static_cast<SpriteRenderer&>(entry);
        if (renderer.m_CachedSprite != nullptr && renderer.PrepareGeometry())
            renderer.BuildNode(run, true);
    };
    ForEachRendererOfRun(context, build);
}

void SpriteRenderer::AddRenderNodesJob(RenderNodeBuildContext& context)
{
    const auto build = [](Renderer& entry, RenderNodeBuildContext& run)
    {
        SpriteRenderer& renderer = static_cast<SpriteRenderer&>(entry);
        // No sprite means nothing to draw, so there is no reason to defer either.
        if (renderer.m_CachedSprite == nullptr)
            return;
        // Uploads, fence waits and material builds belong to the main thread.
        if (!renderer.IsGeometryReady() || !AreRendererMaterialsReady(renderer))
            run.DeferToMainThread();
        else
            renderer.BuildNode(run, false);
    };
    ForEachRendererOfRun(context, build);
}

// Adds a single node outside the per-type callbacks and returns its index, or -1 when nothing was
// added. All checks come before the base class call, so a rejected renderer leaves no half-filled
// node in the queue.
int32_t SpriteRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    if (GetMaterialCount() >= 2)
    {
        const char* name = GetGameObjectPtr() != nullptr ? GetGameObject().GetName() : "";
        WarningStringObject(Format(kSpriteRendererTooManyMaterialsMessage, name).c_str(), GetInstanceID());
        return -1;
    }
    // The callbacks rely on the cached sprite as it is, but this path resolves the reference again
    // first.
    RefreshSprite(true);
    if (m_CachedSprite == nullptr)
        return -1;
    if (m_TilingJobPending)
    {
        ScheduleTilingJobIfNeeded();
        SyncFence(m_TilingJobFence);
        m_TilingRenderData->UpdateGpuBuffers();
        // Filled once: a second fill could rewrite the mesh under a node that is being drawn.
        m_TilingJobPending = false;
    }
    else if (!PrepareGeometry())
        return -1;
    const SpriteRenderData* data = GetRenderDataForDrawing();
    SharedMeshData* mesh = data->AcquireMeshData();
    // This path drops a mesh of the wrong shape without a warning.
    if (!IsDrawableMesh(*mesh) || mesh->vertexData.GetVertexCount() == 0)
    {
        mesh->Release();
        return -1;
    }
    const int32_t index = Renderer::AddAsRenderNode(queue, request);
    RenderNode& node = queue.GetNodes()[index];
    node.batchKey = m_CachedSprite->GetSpriteID();
    // Clears the three light probe bits and the two reflection probe bits, and the indices are set
    // to -1 to match, so the node uses no probes.
    node.rendererFlags &= ~((7u << kLightProbeShift) | (3u << kReflectionProbeShift));
    node.anchorProbeIndex = -1;
    node.lightProbeSample.index = -1;
    // Node data is allocated from the request's pages; without them the node carries no custom
    // data and the mesh reference goes back here.
    if (s_NodeHooks.createNodeData != nullptr && request.pages != nullptr)
    {
        node.customData = s_NodeHooks.createNodeData(*request.pages, *data, mesh, m_Color, m_FlipX, m_FlipY,
                                                     m_MaskInteraction);
        node.drawNode = s_NodeHooks.draw;
        node.drawBatch = s_NodeHooks.drawBatch;
        node.cleanup = s_NodeHooks.release;
    }
    else
        mesh->Release();
    node.typeFlags = kSpriteNodeFlagsSingle;
    return index;
}

// The order, names and alignment calls define the stored layout, so moving a field changes how
// existing data is read. The Align after the two flip flags pads them so that m_DrawMode starts on
// an aligned offset.
template <class TransferFunction> void SpriteRenderer::TransferFields(TransferFunction& transfer)
{
    Renderer::TransferFields(transfer);
    transfer.Transfer(m_Sprite, "m_Sprite");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Align();
    transfer.Transfer(m_FlipX, "m_FlipX");
    transfer.Transfer(m_FlipY, "m_FlipY");
    transfer.Align();
    transfer.Transfer(m_DrawMode, "m_DrawMode");
    transfer.Transfer(m_Size, "m_Size", 0x200000);
    transfer.Transfer(m_AdaptiveModeThreshold, "m_AdaptiveModeThreshold");
    transfer.Transfer(m_SpriteTileMode, "m_SpriteTileMode");
    transfer.Transfer(m_WasSpriteAssigned, "m_WasSpriteAssigned", 0x800001);
    transfer.Align();
    transfer.Transfer(m_MaskInteraction, "m_MaskInteraction");
    transfer.Transfer(m_SpriteSortPoint, "m_SpriteSortPoint", 0x800000);
}

IMPLEMENT_OBJECT_TRANSFER(SpriteRenderer)
