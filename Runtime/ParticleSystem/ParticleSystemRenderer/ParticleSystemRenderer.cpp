/*
 * Connects a particle system on a game object to the engine's renderer updates and render nodes.
 * Class set-up registers the bounds update and the node and mesh callbacks; each object then keeps
 * its fields, vertex streams and meshes and passes visibility changes on to its system. Meshes are
 * held twice: as references in m_Meshes, and as the packed pointers that UpdateCachedMeshes
 * derives from them. FillSettings copies the state for a geometry job. Setters that change an
 * input of the vertex layout reset m_LayoutHash to 0.
 */
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Camera/RenderNodeQueuePrepare.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCallbacks.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RendererUpdateManager.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemGeometryJob/ParticleSystemGeometryJobs.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleRenderNodes.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/Format.h"
#include "Runtime/Utilities/GlobalCallbacks.h"

namespace
{
// The variable exists for its initialiser, which hooks the factory, the object size and the class
// set-up and clean-up into the type record during static initialisation.
const bool s_ParticleSystemRendererHooksSet = SetNativeClassHooks(
    TypeRecords::ParticleSystemRenderer,
    NativeClassHooks{&NativeObjectFactory<ParticleSystemRenderer>, static_cast<int32_t>(sizeof(ParticleSystemRenderer)),
                     &ParticleSystemRenderer::InitializeClass, nullptr, &ParticleSystemRenderer::CleanupClass});

// No end marker is needed, because SetVertexStreams adds it.
const uint8_t kDefaultStreams[] = {ParticleSystemVertexStream::kPosition, ParticleSystemVertexStream::kNormal,
                                   ParticleSystemVertexStream::kColor, ParticleSystemVertexStream::kUV};

void OnMeshDelete(Vuruz::Component* receiver, int32_t, const MessageData& data)
{
    // Both casts rest on the registration in InitializeClass, which names this renderer type as
    // the receiver and Mesh as the type of the data.
    static_cast<ParticleSystemRenderer*>(receiver)->OnMeshModifiedOrDeleted(static_cast<Mesh*>(data.GetPointer()));
}

// World-space systems keep world bounds; the others local ones, which camera-facing particles may
// fill in any direction, so a view-aligned renderer scales every axis up to the largest.
AABB UpdateParticleRendererBounds(Renderer& renderer, const Matrix4x4f& world, uint64_t, const RendererUpdateJobData&)
{
    ParticleSystemRenderer& particles = static_cast<ParticleSystemRenderer&>(renderer);
    ParticleSystem* system = particles.GetParticleSystem();
    // Without a system the box shrinks to a point at the renderer's position.
    if (system == nullptr)
    {
        particles.localBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return AABB(world.GetPosition(), Vector3f(0, 0, 0));
    }
    const ParticleSystemState& state = system->GetState();
    // From corners to centre and half size: (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1) and
    // extent (2, 1, 1).
    const AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
    if (system->GetReadOnlyState().moveWithTransform == kSimulationSpaceWorld)
    {
        Matrix4x4f toLocal;
        // A transform flattened by a zero scale has no inverse; the local box then equals the
        // world box.
        if (!InvertMatrix3x4(world, toLocal))
            toLocal.SetIdentity();
        particles.localBounds = TransformRendererBounds(box, toLocal.GetPtr());
        return box;
    }
    particles.localBounds = box;
    Matrix4x4f placed = world;
    if (particles.GetFields().renderAlignment == ParticleSystemRenderAlignment::kView)
    {
        const float scales[3] = {Magnitude(world.GetAxisX()), Magnitude(world.GetAxisY()), Magnitude(world.GetAxisZ())};
        const float largest = std::max(scales[0], std::max(scales[1], scales[2]));
        for (int axis = 0; axis < 3; ++axis)
        {
            // Scales of 1, 2 and 4 get the factors 4, 2 and 1, so each axis ends at length 4. An
            // axis of almost no length keeps factor 1, which avoids a division by zero.
            const float factor = scales[axis] > 1e-9f ? largest / scales[axis] : 1.0f;
            for (int row = 0; row < 3; ++row)
                placed.Get(row, axis) *= factor;
        }
    }
    return TransformRendererBounds(box, placed.GetPtr());
}

void UpdateParticleTransforms(RendererUpdateJobData* job, const TransformAccess* entries, const uint64_t* masks,
                              uint32_t count)
{
    // Restricts the shared update to this class, which is what makes the cast in
    // UpdateParticleRendererBounds valid.
    UpdateRendererTransformsOfType(job, entries, masks, count, &TypeRecords::ParticleSystemRenderer, ~0u,
                                   &UpdateParticleRendererBounds);
}

Mesh* ResolveMesh(PPtr<Mesh> reference)
{
    const int32_t id = reference.GetInstanceID();
    return id != 0 ? PPtrResolveTyped<Mesh>(id, false) : nullptr;
}

// Odd triangles of a strip are wound the other way; degenerate ones are dropped.
void StripToTriangles(const SharedMeshData& data, const SubMesh& submesh, dynamic_array<uint32_t>& out)
{
    out.clear();
    const uint32_t size = data.GetIndexSize();
    const uint8_t* base = data.indexBuffer.data();
    const size_t available = data.indexBuffer.size();
    // Tested before the subtraction below, which is unsigned and would wrap.
    if (submesh.firstByte > available)
        return;
    // Only whole indices that the buffer really holds are read, even if the submesh claims more.
    const uint32_t count = std::min<uint64_t>(submesh.indexCount, (available - submesh.firstByte) / size);
    auto index = [&](uint32_t i) -> uint32_t {
        if (size == 4)
        {
            uint32_t v;
            // memcpy is used because firstByte need not be aligned for the index type.
            std::memcpy(&v, base + submesh.firstByte + 4 * i, 4);
            return v;
        }
        uint16_t v;
        std::memcpy(&v, base + submesh.firstByte + 2 * i, 2);
        return v;
    };
    // The strip 0, 1, 2, 3 becomes (0, 1, 2) and (2, 1, 3). Winding follows the position j, so a
    // dropped degenerate triangle doesn't disturb those after it. Testing j + 2 < count lets short
    // strips yield nothing, where count - 2 would wrap.
    for (uint32_t j = 0; j + 2 < count; ++j)
    {
        uint32_t a = index(j), b = index(j + 1);
        const uint32_t c = index(j + 2);
        if (a == b || b == c || a == c)
            continue;
        if ((j & 1) != 0)
            std::swap(a, b);
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
}
} // namespace

ParticleSystemRenderer::ParticleSystemRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererParticleSystem, label, mode), m_MaskInteraction(ParticleSystemMaskInteraction::kNone),
      m_VertexStride(0), m_UVCount(0), m_UsesNoiseSum(false), m_UsesNoiseImpulse(false), m_VertexFormat(nullptr),
      m_LayoutHash(0), m_TrailKey(0), m_CachedMeshCount(0), m_MeshUsers{ListNode<Object>(this), ListNode<Object>(this),
                                                                        ListNode<Object>(this), ListNode<Object>(this)},
      m_InstanceBuffer(nullptr)
{
    (void)s_ParticleSystemRendererHooksSet;
    for (int i = 0; i < kParticleRendererMaxMeshes; ++i)
    {
        m_CachedMeshes[i] = nullptr;
        m_TriangleLists[i].set_memory_label(label);
    }
    std::memset(m_EffectiveStreams, 0, sizeof(m_EffectiveStreams));
    std::memset(m_Channels, 0, sizeof(m_Channels));
    // An inverted box: the first mesh box merged into it replaces each component.
    const float inf = std::numeric_limits<float>::infinity();
    m_CachedBoundsMin = Vector3f(inf, inf, inf);
    m_CachedBoundsMax = Vector3f(-inf, -inf, -inf);
    m_RenderData.Clear();
    // Particles cast and receive no shadows and use no probes unless asked.
    SetFlagBits(kCastShadowsShift, 3, 0);
    SetFlagBits(8, 1, 0);
    SetFlagBits(kLightProbeShift, 7, 0);
    SetFlagBits(kReflectionProbeShift, 3, 0);
    ResetFields();
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // Does nothing after PrepareForDestroy, which has already set the pointer to null.
    ReleaseInstanceBuffer();
}

const Vuruz::Type* ParticleSystemRenderer::GetStaticType()
{
    return &TypeRecords::ParticleSystemRenderer;
}

const Vuruz::Type* ParticleSystemRenderer::GetType() const
{
    return &TypeRecords::ParticleSystemRenderer;
}

void ParticleSystemRenderer::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeRecords::ParticleSystemRenderer,
                                                EngineMessages::OnDidModifyMeshDelete, &OnMeshDelete,
                                                &TypeRecords::Mesh);
    GetRendererUpdateManager().RegisterRendererType(kRendererParticleSystem, 0, &UpdateParticleTransforms,
                                                    &RendererUpdateManager::PrepareAllJob,
                                                    &RendererUpdateManager::PrepareOneJob,
                                                    &RendererUpdateManager::FinishJob);
    RegisterParticleSystemGeometryJobs();
    RegisterRendererNodeCallbacks(kRendererParticleSystem, &AddParticleRenderNodes, &AddParticleRenderNodesWhenReady,
                                  nullptr, nullptr);
    InitializeParticleRendererStatics();
    // The stencil states are made when engine graphics start and again when the device is
    // initialised. The IsRegistered tests keep a repeated class set-up from adding a callback
    // twice.
    CallbackArray<>& graphicsStarted = GetGlobalCallbacks().afterInitializeEngineGraphics;
    if (!graphicsStarted.IsRegistered(&CreateMaskStencilStates))
        graphicsStarted.Register(&CreateMaskStencilStates);
    GfxDeviceCallbacks& device = GetGfxDeviceCallbacks();
    if (!device.initialize.IsRegistered(&CreateMaskStencilStates))
        device.initialize.Register(&CreateMaskStencilStates);
    if (!device.cleanup.IsRegistered(&ReleaseMaskStencilStates))
        device.cleanup.Register(&ReleaseMaskStencilStates);
}

void ParticleSystemRenderer::CleanupClass()
{
    GfxDeviceCallbacks& device = GetGfxDeviceCallbacks();
    device.initialize.Unregister(&CreateMaskStencilStates);
    device.cleanup.Unregister(&ReleaseMaskStencilStates);
    RegisterRendererNodeCallbacks(kRendererParticleSystem, nullptr, nullptr, nullptr, nullptr);
    UnregisterParticleSystemGeometryJobs();
    // The manager may be gone by now, so the pointer form is tested first.
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->UnregisterRendererType(kRendererParticleSystem);
}

int32_t ParticleSystemRenderer::AddAsRenderNode(RenderNodeQueue& queue, const RenderNodeAddRequest& request)
{
    return AddParticleRenderNode(*this, queue, request);
}

void ParticleSystemRenderer::MarkBoundsDirty()
{
    if (RendererUpdateManager* manager = GetRendererUpdateManagerPtr())
        manager->MarkRendererChanged(*this);
}

void ParticleSystemRenderer::ResetFields()
{
    m_Fields.ResetToDefaults();
    // Cleared in full first, because SetVertexStreams writes no further than its end marker.
    std::memset(m_VertexStreams, 0, sizeof(m_VertexStreams));
    SetVertexStreams(kDefaultStreams, sizeof(kDefaultStreams));
    // Only the references are dropped here. The cached pointers follow at the next
    // UpdateCachedMeshes.
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_MaskInteraction = ParticleSystemMaskInteraction::kNone;
    m_LayoutHash = 0;
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    ResetFields();
}

void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Slot 0 draws the particles, slot 1 the trails.
    if (GetMaterialCount() <= 1)
        SetMaterialCount(2);
    // The cached meshes and the shader property are derived values, so both are rebuilt from the
    // loaded fields.
    UpdateCachedMeshes();
    UpdateMaskInteractionProperty();
}

void ParticleSystemRenderer::SetMaskInteraction(int32_t interaction)
{
    m_MaskInteraction = interaction;
    UpdateMaskInteractionProperty();
}

void ParticleSystemRenderer::UpdateMaskInteractionProperty()
{
    static const FastPropertyName kMaskInteractionEnabled("_MaskInteractionEnabled");
    ShaderPropertySheet& sheet = GetOrCreatePropertySheet();
    sheet.SetFloat(kMaskInteractionEnabled, 0, m_MaskInteraction != ParticleSystemMaskInteraction::kNone ? 1.0f : 0.0f);
    // The hash is taken after the value is set, so that it covers the new one.
    sheet.ComputeHash();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    ParticleRendererFields& f = m_Fields;
    // The negated comparisons also catch NaN: a NaN or negative minimum becomes 0. The minimum is
    // settled first because the maximum is measured against it; a minimum of 0.6 and a maximum of
    // 0.5 end as 0.6 and 0.6.
    if (!(f.minParticleSize > 0.0f))
        f.minParticleSize = 0.0f;
    if (!(f.minParticleSize < f.maxParticleSize))
        f.maxParticleSize = f.minParticleSize;
    auto unit = [](float& v) { v = std::min(std::max(v, 0.0f), 1.0f); };
    unit(f.normalDirection);
    unit(f.flip.x);
    unit(f.flip.y);
    unit(f.flip.z);
}

void ParticleSystemRenderer::PrepareForDestroy()
{
    // Unlinked first, so that no mesh can still reach this renderer through its user list while it
    // is torn down.
    for (ListNode<Object>& user : m_MeshUsers)
        user.RemoveFromList();
    ReleaseInstanceBuffer();
    Renderer::PrepareForDestroy();
}

void ParticleSystemRenderer::ReleaseInstanceBuffer()
{
    if (m_InstanceBuffer == nullptr)
        return;
    // A render thread may still draw from it.
    if (IsGfxDevice())
    {
        // The fence wait lets queued draws finish before the buffer is deleted; with no device
        // there is nothing to wait for.
        GfxDevice& device = GetGfxDevice();
        device.WaitOnCPUFence(device.InsertCPUFence());
    }
    delete m_InstanceBuffer;
    // Null turns a repeated call into a no-op and makes PrepareMeshInstancing allocate a new
    // buffer.
    m_InstanceBuffer = nullptr;
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    // Looked up anew on each call, and null without a game object or a system, so callers test the
    // result.
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->ResumeFromCulling();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (ParticleSystem* system = GetParticleSystem())
        system->CullIfInvisible();
}

void ParticleSystemRenderer::SetVisibilityEnabled(bool visible)
{
    if (visible)
        MarkBoundsDirty();
    if (ParticleSystem* system = GetParticleSystem())
    {
        GameObject* gameObject = GetGameObjectPtr();
        // Showing a renderer on an inactive game object still gives the system no transform
        // interest.
        system->SetTransformInterest(visible && gameObject != nullptr && gameObject->IsActive());
    }
    Renderer::SetVisibilityEnabled(visible);
}

void ParticleSystemRenderer::SetFields(const ParticleRendererFields& fields)
{
    // Compared before m_Fields is overwritten. Of the fields, only render mode and instancing drop
    // the layout hash, so a change of sizes or pivot keeps it.
    if (fields.renderMode != m_Fields.renderMode || fields.enableGPUInstancing != m_Fields.enableGPUInstancing)
        m_LayoutHash = 0;
    m_Fields = fields;
}

void ParticleSystemRenderer::SetVertexStreams(const uint8_t* streams, size_t count)
{
    // Surplus streams are cut off. The four defaults take bytes 0 to 3 and the end marker byte 4;
    // what lies beyond is left as it was, so readers must stop at the marker.
    const size_t kept = std::min<size_t>(count, kParticleStreamListMax);
    // An empty stored list comes without any bytes.
    if (kept != 0)
        std::memcpy(m_VertexStreams, streams, kept);
    m_VertexStreams[kept] = ParticleSystemVertexStream::kEnd;
    m_LayoutHash = 0;
}

void ParticleSystemRenderer::SetParticleMaterial(int slot, PPtr<Material> material)
{
    SetMaterialSlot(slot, material);
    // Slot 1 draws the trails, so its material leaves the particle layout alone.
    if (slot == 0)
        m_LayoutHash = 0;
}

int32_t ParticleSystemRenderer::GetMeshCount() const
{
    // Counts references that resolve, including meshes that UpdateCachedMeshes turns down, so the
    // result can exceed m_CachedMeshCount.
    int32_t count = 0;
    for (PPtr<Mesh> mesh : m_Meshes)
        if (ResolveMesh(mesh) != nullptr)
            ++count;
    return count;
}

void ParticleSystemRenderer::ClearMeshSlot(int index)
{
    m_MeshUsers[index].RemoveFromList();
    m_TriangleLists[index].clear();
}

void ParticleSystemRenderer::UpdateCachedMeshes()
{
    const float inf = std::numeric_limits<float>::infinity();
    m_CachedBoundsMin = Vector3f(inf, inf, inf);
    m_CachedBoundsMax = Vector3f(-inf, -inf, -inf);
    m_CachedMeshCount = 0;
    // Writing to entry n while reading slot i packs the meshes: empty, A, empty, B is cached as A,
    // B. n never passes i, so clearing slot i can't touch an entry filled in this pass.
    for (int i = 0; i < kParticleRendererMaxMeshes; ++i)
    {
        m_CachedMeshes[i] = nullptr;
        Mesh* mesh = ResolveMesh(m_Meshes[i]);
        if (mesh == nullptr)
        {
            ClearMeshSlot(i);
            continue;
        }
        if (!mesh->IsReadable())
        {
            // The reference is kept so the asset is not lost; the mesh is just not drawn.
            const char* owner = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetName() : "";
            const core::string message = FormatString(
                "No mesh data available for mesh %s on particle system %s. Make sure Read/Write Enabled is set in "
                "the importer to work on the particle system renderer",
                mesh->GetName(), owner);
            WarningStringObject(message.c_str(), GetInstanceID());
            ClearMeshSlot(i);
            continue;
        }
        // PrepareMeshParticles takes the whole index buffer of a mesh, which matches the drawn
        // geometry only with a single submesh.
        if (mesh->GetSubMeshCount() != 1)
        {
            ErrorStringObject("Particle system meshes will only work with exactly one (1) sub mesh", GetInstanceID());
            ClearMeshSlot(i);
            continue;
        }
        const int n = m_CachedMeshCount;
        m_CachedMeshes[n] = mesh;
        const SubMesh& submesh = mesh->GetSubMesh(0);
        // Strips are expanded once here, so that the geometry code gets plain triangles. For other
        // topologies the empty list makes PrepareMeshParticles use the mesh's own indices.
        if (submesh.topology == kPrimitiveTriangleStrip)
            StripToTriangles(mesh->GetSharedMeshData(), submesh, m_TriangleLists[n]);
        else
            m_TriangleLists[n].clear();
        // One link per mesh, however many slots hold it.
        if (std::find(m_CachedMeshes, m_CachedMeshes + n, mesh) == m_CachedMeshes + n)
            mesh->AddObjectUser(m_MeshUsers[n]);
        else
            m_MeshUsers[n].RemoveFromList();
        const AABB& box = mesh->GetLocalAABB();
        const Vector3f lo = box.center - box.extent, hi = box.center + box.extent;
        // Joins the boxes: x from -1 to 1 and x from 0 to 3 give -1 to 3. With no usable mesh the
        // inverted infinite box remains.
        m_CachedBoundsMin = Vector3f(std::min(m_CachedBoundsMin.x, lo.x), std::min(m_CachedBoundsMin.y, lo.y),
                                     std::min(m_CachedBoundsMin.z, lo.z));
        m_CachedBoundsMax = Vector3f(std::max(m_CachedBoundsMax.x, hi.x), std::max(m_CachedBoundsMax.y, hi.y),
                                     std::max(m_CachedBoundsMax.z, hi.z));
        ++m_CachedMeshCount;
    }
}

void ParticleSystemRenderer::OnMeshModifiedOrDeleted(Mesh* mesh)
{
    // All slots are searched, because one mesh may sit in several while only one link reports it.
    // m_CachedMeshCount stays the same, so PrepareMeshParticles stops at the gap until
    // UpdateCachedMeshes packs the list again.
    for (int i = 0; i < kParticleRendererMaxMeshes; ++i)
    {
        if (mesh == nullptr || m_CachedMeshes[i] != mesh)
            continue;
        m_CachedMeshes[i] = nullptr;
        m_MeshUsers[i].RemoveFromList();
    }
}

void ParticleSystemRenderer::FillSettings(ParticleRendererSettings& settings) const
{
    settings.fields = m_Fields;
    settings.usesNoiseSum = m_UsesNoiseSum;
    settings.usesNoiseImpulse = m_UsesNoiseImpulse;
    settings.layoutHash = m_LayoutHash;
    settings.trailKey = m_TrailKey;
    std::memcpy(settings.vertexStreams, m_EffectiveStreams, sizeof(settings.vertexStreams));
    settings.vertexStride = m_VertexStride;
    settings.uvCount = m_UVCount;
    // Stays 0 unless PrepareMeshInstancing fills it in later.
    settings.customInstanceBytes = 0;
    settings.meshCache.meshCount = m_CachedMeshCount;
    for (int i = 0; i < kParticleRendererMaxMeshes; ++i)
    {
        // Only pointers are copied. The triangle lists still belong to the renderer, and neither
        // they nor the meshes may change while a job reads these settings.
        settings.meshCache.meshes[i] = m_CachedMeshes[i];
        settings.meshCache.triangleLists[i] = &m_TriangleLists[i];
    }
}
