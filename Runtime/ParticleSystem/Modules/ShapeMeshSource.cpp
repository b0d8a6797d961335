/*
 * Turns the mesh, sprite or renderer a shape refers to into the data placement needs: cached
 * pointers, local bounds, weighted emission elements, one colour per chosen sub-mesh and a copy of
 * the texture's pixels. PrepareForUpdate compares the cached source and settings with the current
 * ones, runs ResolveSource on a difference, then takes a hold on the geometry. ResolveSource ends
 * in BuildEmissionElements, which takes and drops a hold of its own. ReleaseAfterUpdate must
 * follow PrepareForUpdate, because a later call skips the geometry work while a hold remains.
 */
#include <algorithm>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/CoreString.h"
#include <cstring>

namespace
{
const char* const kNotReadableMessage =
    "Mesh %s requires Read/Write Enabled to be set in the importer to work on the particle system shape module";

// An ID of 0 means no reference and skips the lookup. Callers test the result for null.
template <class T> T* Resolve(int32_t instanceID)
{
    return instanceID != 0 ? PPtr<T>(instanceID).operator T*() : nullptr;
}

MeshRenderer* ResolvedMeshRenderer(const ShapeModule& module)
{
    return Resolve<MeshRenderer>(module.m_MeshRenderer.GetInstanceID());
}

SkinnedMeshRenderer* ResolvedSkinnedMeshRenderer(const ShapeModule& module)
{
    return Resolve<SkinnedMeshRenderer>(module.m_SkinnedMeshRenderer.GetInstanceID());
}

// The renderer of types 13 and 14, whose bounds and materials the shape takes.
Renderer* ResolvedSourceRenderer(const ShapeModule& module)
{
    if (module.type == kShapeMeshRenderer)
        return ResolvedMeshRenderer(module);
    if (module.type == kShapeSkinnedMeshRenderer)
        return ResolvedSkinnedMeshRenderer(module);
    // Null for a plain mesh, which sends ResolveSource to the mesh's own box and
    // UpdateMaterialColors to white.
    return nullptr;
}

Sprite* ResolvedRendererSprite(const ShapeModule& module)
{
    SpriteRenderer* renderer = Resolve<SpriteRenderer>(module.m_SpriteRenderer.GetInstanceID());
    return renderer != nullptr ? renderer->GetCachedSprite() : nullptr;
}

// The mesh the current type names, before any readability test.
Mesh* SourceMesh(const ShapeModule& module)
{
    // Looked up afresh on each call, so PrepareForUpdate can compare the result with m_CachedMesh
    // and notice a renderer that was given another mesh.
    if (module.type == kShapeMesh)
        return Resolve<Mesh>(module.m_Mesh.GetInstanceID());
    if (module.type == kShapeMeshRenderer)
    {
        MeshRenderer* renderer = ResolvedMeshRenderer(module);
        return renderer != nullptr ? renderer->GetCachedMesh() : nullptr;
    }
    if (module.type == kShapeSkinnedMeshRenderer)
    {
        SkinnedMeshRenderer* renderer = ResolvedSkinnedMeshRenderer(module);
        return renderer != nullptr ? renderer->GetMesh() : nullptr;
    }
    return nullptr;
}

// Sprite counterpart of SourceMesh. Their types do not overlap, so at most one of the two finds a
// source.
Sprite* SourceSprite(const ShapeModule& module)
{
    if (module.type == kShapeSprite)
        return Resolve<Sprite>(module.m_Sprite.GetInstanceID());
    if (module.type == kShapeSpriteRenderer)
        return ResolvedRendererSprite(module);
    return nullptr;
}

// The extent is a half size: CalculateBounds spans center minus extent to center plus extent, so
// center x 1 and extent x 2 cover -1 to 3.
void SetBounds(ShapeModule& module, const AABB& bounds)
{
    module.m_CachedMeshCenter = bounds.center;
    module.m_CachedMeshExtent = bounds.extent;
}

void ClearBounds(ShapeModule& module)
{
    module.m_CachedMeshCenter = Vector3f(0.0f, 0.0f, 0.0f);
    module.m_CachedMeshExtent = Vector3f(0.0f, 0.0f, 0.0f);
}

// Either condition is enough: a mesh not marked readable still passes when it keeps its vertices.
bool IsReadable(const Mesh& mesh)
{
    return mesh.IsReadable() || mesh.GetKeepVertices();
}
} // namespace

// Clears the bounds before looking for new ones, so a missing or refused mesh leaves a zero box at
// the origin rather than the previous mesh's box.
void ShapeModule::ResolveSource()
{
    Mesh* mesh = SourceMesh(*this);
    m_CachedMesh = mesh;
    ClearBounds(*this);
    if (mesh != nullptr)
    {
        if (Renderer* renderer = ResolvedSourceRenderer(*this))
        {
            AABB bounds;
            renderer->GetLocalAABB(bounds);
            SetBounds(*this, bounds);
        }
        else
            SetBounds(*this, mesh->GetLocalAABB());
    }
    if (Sprite* sprite = SourceSprite(*this))
        m_CachedSprite = sprite;

    if (m_CachedMesh != nullptr)
    {
        if (IsReadable(*m_CachedMesh))
        {
            // Only a module bound to its system has someone to hear the mesh's messages.
            m_MeshUserNode.RemoveFromList();
            // The node can sit in one list at a time, which is why it left the previous mesh's
            // list first.
            if (m_MeshUserNode.GetData() != nullptr)
                m_CachedMesh->AddObjectUser(m_MeshUserNode);
            // With 3 sub-meshes an index of 5 becomes 2 and -1 becomes 0. With none, last is -1
            // and the outer max brings the index back to 0.
            const int32_t last = static_cast<int32_t>(m_CachedMesh->GetSubMeshCount()) - 1;
            m_MeshMaterialIndex = std::max(std::min(std::max(m_MeshMaterialIndex, 0), last), 0);
        }
        else
        {
            // The reference stays, so saving the system keeps it; the mesh is only skipped.
            if (m_RefusedMeshID != m_CachedMesh->GetInstanceID())
            {
                // A refused mesh leaves m_CachedMesh null, so PrepareForUpdate resolves again at
                // each update; the remembered ID keeps the warning from repeating each time.
                m_RefusedMeshID = m_CachedMesh->GetInstanceID();
                WarningStringObject(Format(kNotReadableMessage, m_CachedMesh->GetName()).c_str(), 0);
            }
            m_CachedMesh = nullptr;
            ClearBounds(*this);
        }
    }
    BuildEmissionElements();
}

// Prefers the mesh when both a mesh and a sprite are cached. Once geometry is acquired, each way
// out must release it exactly once.
void ShapeModule::BuildEmissionElements()
{
    SharedMeshData* geometry = nullptr;
    if (m_CachedMesh != nullptr)
        geometry = m_CachedMesh->AcquireSharedMeshData();
    else if (m_CachedSprite != nullptr)
        geometry = m_CachedSprite->GetRenderData().AcquireMeshData();
    // Zeroed ahead of the early returns, so no weight survives from an earlier source.
    m_TotalEmissionWeight = 0.0f;
    if (geometry == nullptr)
    {
        m_EmissionElements.resize_uninitialized(0);
        m_EmissionBuckets.resize_uninitialized(0);
        m_MaterialColors.resize_uninitialized(0);
        return;
    }
    // -1 stands for no restriction to a single sub-mesh.
    const ShapeEmissionBuild build =
        BuildShapeEmissionElements(*geometry, m_UseMeshMaterialIndex ? m_MeshMaterialIndex : -1, m_EmissionElements);
    if (build.unsupported)
    {
        geometry->Release();
        m_EmissionElements.resize_uninitialized(0);
        m_EmissionBuckets.resize_uninitialized(0);
        m_MaterialColors.resize_uninitialized(0);
        // With both pointers null, the next PrepareForUpdate finds the cache invalid and resolves
        // again.
        m_CachedMesh = nullptr;
        m_CachedSprite = nullptr;
        return;
    }
    m_TotalEmissionWeight = build.totalWeight;
    m_ElementCornerCount = build.cornerCount;
    // The resize leaves the entries unset. They are filled with white here when mesh colours are
    // off or the source is a sprite; otherwise UpdateMaterialColors must write them before they
    // are read.
    m_MaterialColors.resize_uninitialized(build.selectedSubMeshes);
    if (!m_UseMeshColors || m_CachedMesh == nullptr)
        std::fill(m_MaterialColors.begin(), m_MaterialColors.end(), 0xFFFFFFFFu);
    if (placementMode != 0)
        BuildShapeEmissionBuckets(m_EmissionElements, m_TotalEmissionWeight, m_EmissionBuckets);
    else
        m_EmissionBuckets.resize_uninitialized(0);
    geometry->Release();
}

// Writes one entry for each sub-mesh that passes the index filter, in sub-mesh order, and white
// where no colour is found.
void ShapeModule::UpdateMaterialColors()
{
    if (!m_UseMeshColors || m_MaterialColors.empty() || m_CachedMesh == nullptr)
        return;
    static const FastPropertyName colorName("_Color");
    static const FastPropertyName tintName("_TintColor");
    Renderer* renderer = ResolvedSourceRenderer(*this);
    const uint32_t subMeshes = m_CachedMesh->GetSubMeshCount();
    // i walks the colour entries and j the sub-meshes. With the material index in use and set to
    // 2, sub-meshes 0 and 1 are skipped and the colour of material 2 lands in entry 0.
    uint32_t i = 0;
    for (uint32_t j = 0; j < subMeshes && i < m_MaterialColors.size(); ++j)
    {
        if (m_UseMeshMaterialIndex && j != static_cast<uint32_t>(m_MeshMaterialIndex))
            continue;
        uint32_t colour = 0xFFFFFFFFu;
        Material* material = nullptr;
        // A renderer may have fewer materials than the mesh has sub-meshes; the surplus sub-meshes
        // stay white.
        if (renderer != nullptr && static_cast<int32_t>(j) < renderer->GetMaterialCount())
            material = renderer->GetMaterialSlot(static_cast<int>(j));
        if (material != nullptr)
        {
            ColorRGBA32 packed(1, 1, 1, 1);
            bool found = true;
            // _Color wins over _TintColor when the material has both.
            if (material->HasProperty(colorName))
                packed = ColorRGBA32(material->GetColor(colorName));
            else if (material->HasProperty(tintName))
                packed = ColorRGBA32(material->GetColor(tintName));
            else
                found = false;
            if (found)
                std::memcpy(&colour, &packed, sizeof(colour));
        }
        m_MaterialColors[i++] = colour;
    }
}

// Copies the pixels again when the texture pointer changes, not at each call. An empty
// m_TexturePixels means there is nothing to sample.
void ShapeModule::RefreshTexture()
{
    Texture2D* texture = Resolve<Texture2D>(m_Texture.GetInstanceID());
    if (texture == m_CachedTexture)
        return;
    // Stored before the reads that can fail, so a texture that cannot be read is reported once and
    // not retried until the reference resolves to something else.
    m_CachedTexture = texture;
    if (texture == nullptr)
    {
        m_TexturePixels.resize_uninitialized(0);
        return;
    }
    // Logs without returning; a failed GetPixels32 below then empties the copy.
    if (!texture->IsReadable())
        ErrorStringObject("Ensure Read/Write is enabled on the Particle System's Texture.", texture->GetInstanceID());
    const int32_t width = texture->GetDataWidth(), height = texture->GetDataHeight();
    if (width <= 0 || height <= 0)
    {
        m_TexturePixels.resize_uninitialized(0);
        return;
    }
    m_TexturePixels.resize_uninitialized(size_t(width) * size_t(height));
    if (!texture->GetPixels32(0, reinterpret_cast<ColorRGBA32*>(m_TexturePixels.data()), width * height))
        m_TexturePixels.resize_uninitialized(0);
}

void ShapeModule::PrepareForUpdate(Object* system, const Matrix4x4f& skinningMatrix)
{
    // Geometry already held means an earlier call was not yet released. Acquiring again would
    // overwrite the pointer and lose that hold.
    if (IsMeshShapeType(type) && m_AcquiredGeometry == nullptr)
    {
        // These settings shape the emission elements or the colour entries, so a change in one of
        // them calls for a rebuild even when the source is the same.
        bool valid = m_UseMeshMaterialIndex == m_CachedUseMeshMaterialIndex &&
                     m_MeshMaterialIndex == m_CachedMeshMaterialIndex && m_UseMeshColors == m_CachedUseMeshColors;
        if (type == kShapeMesh || type == kShapeMeshRenderer || type == kShapeSkinnedMeshRenderer)
            valid = valid && m_CachedMesh != nullptr && SourceMesh(*this) == m_CachedMesh;
        else if (type == kShapeSprite || type == kShapeSpriteRenderer)
            valid = valid && m_CachedSprite != nullptr && SourceSprite(*this) == m_CachedSprite;
        else
            valid = false;
        if (!valid)
        {
            // Old pointers go first, and the settings are recorded before resolving, so the next
            // update compares against what this build used.
            m_CachedMesh = nullptr;
            m_CachedSprite = nullptr;
            ClearBounds(*this);
            m_CachedUseMeshMaterialIndex = m_UseMeshMaterialIndex;
            m_CachedMeshMaterialIndex = m_MeshMaterialIndex;
            m_CachedUseMeshColors = m_UseMeshColors;
            ResolveSource();
        }
        if (m_CachedMesh != nullptr)
        {
            // Taken after resolving, which may have replaced or dropped the mesh. The hold lasts
            // until ReleaseAfterUpdate.
            m_AcquiredGeometry = m_CachedMesh->AcquireSharedMeshData();
            UpdateMaterialColors();
        }
        else if (m_CachedSprite != nullptr)
            m_AcquiredGeometry = m_CachedSprite->GetRenderData().AcquireMeshData();
        if (type == kShapeSkinnedMeshRenderer)
            if (SkinnedMeshRenderer* renderer = ResolvedSkinnedMeshRenderer(*this))
            {
                // The previous snapshot is released before its pointer is overwritten.
                ReleaseSkinMeshInfo(m_SkinningSnapshot);
                m_SkinningSnapshot = renderer->PrepareSkinMeshInfo(skinningMatrix);
            }
        // An exact comparison works because BuildEmissionElements sets the total to exactly 0 when
        // there is no geometry.
        if (m_TotalEmissionWeight == 0.0f && placementMode != 0)
            WarningStringObject("Particle System is trying to spawn on a mesh with zero surface area",
                                system != nullptr ? system->GetInstanceID() : 0);
    }
    // Outside the mesh branch, because box, arc and other shapes can use a texture too.
    RefreshTexture();
}

// Both pointers are nulled after release, so a repeated call drops nothing twice; the destructor
// and ResetToDefaults rely on this.
void ShapeModule::ReleaseAfterUpdate()
{
    if (m_AcquiredGeometry != nullptr)
        m_AcquiredGeometry->Release();
    m_AcquiredGeometry = nullptr;
    ReleaseSkinMeshInfo(m_SkinningSnapshot);
    m_SkinningSnapshot = nullptr;
}
