/*
 * Ties a renderer to its mesh and takes snapshots of its pose for skinning. The mesh is held by
 * instance ID and resolved on each use; setting it or finishing a load moves this renderer's node
 * into the mesh's user list and refreshes the local bounds. Mesh-change messages refresh the
 * bounds too. PrepareSkinMeshInfo combines bones, bind poses and blend-shape weights into a
 * counted block, which the caller gives back through ReleaseSkinMeshInfo.
 */
#include "Runtime/Graphics/Mesh/SkinnedMeshRenderer.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/SkinMeshInfo.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kActiveBlendShapeWeight = 1e-4f;

// The cast relies on InitializeClass registering this callback for the SkinnedMeshRenderer type.
void OnMeshModified(Vuruz::Component* receiver, int32_t, const MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->UpdateLocalBounds();
}

// Set during static initialisation; the constructor mentions the variable only to count as a use
// of it.
const bool s_SkinnedMeshRendererHooksSet = SetNativeClassHooks(
    TypeRecords::SkinnedMeshRenderer,
    NativeClassHooks{&NativeObjectFactory<SkinnedMeshRenderer>, static_cast<int32_t>(sizeof(SkinnedMeshRenderer)),
                     &SkinnedMeshRenderer::InitializeClass, nullptr, &SkinnedMeshRenderer::CleanupClass});
} // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_Bones(label), m_BlendShapeWeights(label), m_Quality(0),
      m_MeshUser(this)
{
    (void)s_SkinnedMeshRendererHooksSet;
    UpdateLocalBounds();
}

SkinnedMeshRenderer::~SkinnedMeshRenderer() {}

const Vuruz::Type* SkinnedMeshRenderer::GetStaticType()
{
    return &TypeRecords::SkinnedMeshRenderer;
}

const Vuruz::Type* SkinnedMeshRenderer::GetType() const
{
    return &TypeRecords::SkinnedMeshRenderer;
}

void SkinnedMeshRenderer::InitializeClass()
{
    MessageHandler& messages = GetMessageHandler();
    messages.RegisterMessageCallback(&TypeRecords::SkinnedMeshRenderer, EngineMessages::OnDidModifyMeshBounds,
                                     &OnMeshModified, nullptr);
    messages.RegisterMessageCallback(&TypeRecords::SkinnedMeshRenderer, EngineMessages::OnDidModifyMesh,
                                     &OnMeshModified, nullptr);
}

void SkinnedMeshRenderer::CleanupClass() {}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // Loading fills in only the mesh's ID, so the link to the mesh's user list and the bounds are
    // made here.
    RelinkMesh();
}

void SkinnedMeshRenderer::PrepareForDestroy()
{
    // Leave the mesh's user list before the base class tears down, so the list does not keep a
    // node of a dying renderer.
    m_MeshUser.RemoveFromList();
    Renderer::PrepareForDestroy();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.GetInstanceID() != 0 ? PPtrResolveTyped<Mesh>(m_Mesh.GetInstanceID(), false) : nullptr;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0);
    RelinkMesh();
}

void SkinnedMeshRenderer::RelinkMesh()
{
    // The node can sit in one list at a time, so it leaves the old mesh's list first. With no new
    // mesh it stays unlinked and the bounds become zero.
    m_MeshUser.RemoveFromList();
    if (Mesh* mesh = GetMesh())
        mesh->AddObjectUser(m_MeshUser);
    UpdateLocalBounds();
}

void SkinnedMeshRenderer::SetBones(const PPtr<Transform>* bones, size_t count)
{
    // The count need not match the mesh's bind poses: PrepareSkinMeshInfo ignores extra bones and
    // treats absent ones as missing.
    m_Bones.assign(bones, bones + count);
}

void SkinnedMeshRenderer::SetBlendShapeWeights(const float* weights, size_t count)
{
    m_BlendShapeWeights.assign(weights, weights + count);
}

void SkinnedMeshRenderer::UpdateLocalBounds()
{
    const Mesh* mesh = GetMesh();
    localBounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    BoundsChanged();
}

// The result is a prefix length, not a tally of nonzero weights: with weights {0, 30, 0} on three
// channels it is 2, so shape 0 is included and the trailing zero is cut off.
int32_t SkinnedMeshRenderer::GetActiveBlendShapeCount() const
{
    const Mesh* mesh = GetMesh();
    if (m_BlendShapeWeights.empty() || mesh == nullptr)
        return 0;
    const BlendShapeData& shapes = mesh->GetBlendShapes();
    // Either list may be longer; only weights that have a channel count.
    const size_t count = std::min(m_BlendShapeWeights.size(), shapes.channels.size());
    // Frames of negative full weight are reached from 0 too, so every weight counts then.
    for (float full : shapes.fullWeights)
        if (full < 0.0f)
            return static_cast<int32_t>(count);
    for (size_t i = count; i-- > 0;)
        if (std::fabs(m_BlendShapeWeights[i]) > kActiveBlendShapeWeight)
            return static_cast<int32_t>(i + 1);
    return 0;
}

int32_t SkinnedMeshRenderer::GetBonesPerVertex(bool useQualitySettings) const
{
    int32_t quality = m_Quality;
    if (quality == 0)
    {
        const QualitySettings* settings = useQualitySettings ? GetQualitySettingsPtr() : nullptr;
        // Four bones is the fallback when the settings are absent or not asked for.
        quality = settings != nullptr ? settings->GetCurrent().blendWeights : 4;
    }
    const Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return 0;
    // The mesh caps the quality: a setting of 4 on vertices with two bone indices gives 2.
    const int32_t dimension = mesh->GetVertexData().GetChannel(kShaderChannelBlendIndices).dimension & 15;
    return std::min(quality, dimension);
}

SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinMeshInfo(const Matrix4x4f& root) const
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return nullptr;
    // This reference passes to the info block below, and its last release drops it.
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    // The bind poses, not m_Bones, decide how many matrices there are.
    const int32_t boneCount = static_cast<int32_t>(shared->bindPoses.size());
    const int32_t blendShapes = GetActiveBlendShapeCount();
    SkinMeshInfo* info = CreateSkinMeshInfo(boneCount, blendShapes);
    info->sharedMeshData = shared;
    info->boneCount = boneCount;
    info->blendShapeCount = blendShapes;
    info->vertexCount = static_cast<int32_t>(shared->vertexData.GetVertexCount());
    // When this is skipped, boneWeights stays null from the cleared header and the matrices are
    // left unwritten, so a reader must check before using them.
    if (boneCount > 0 && shared->HasBoneWeights())
    {
        info->bonesPerVertex = GetBonesPerVertex(true);
        info->boneWeights = shared->GetBoneWeights(info->bonesPerVertex);
        Matrix4x4f* matrices = reinterpret_cast<Matrix4x4f*>(info->skinMatrices);
        for (int32_t k = 0; k < boneCount; ++k)
        {
            Transform* bone = static_cast<size_t>(k) < m_Bones.size() ? m_Bones[k].Dereference() : nullptr;
            if (bone != nullptr)
                bone->GetLocalToWorldMatrix(matrices[k]);
            else
                matrices[k].SetIdentity();
        }
        // Works in place: each bone's world matrix is replaced by root * bone * bind pose. A
        // missing bone went in as identity, which leaves root * bind pose.
        MultiplyMatrixArrayWithBase4x4(&root, matrices, shared->bindPoses.data(), matrices, boneCount);
    }
    if (blendShapes > 0)
    {
        // GetActiveBlendShapeCount never exceeds the size of m_BlendShapeWeights, so this copy
        // stays within it. Later weight changes do not reach the snapshot, while the shapes
        // themselves are only pointed to.
        std::memcpy(info->blendShapeWeights, m_BlendShapeWeights.data(), sizeof(float) * size_t(blendShapes));
        info->blendShapeData = &mesh->GetBlendShapes();
    }
    return info;
}

template <class TransferFunction> void SkinnedMeshRenderer::TransferFields(TransferFunction& transfer)
{
    // The base's fields come first; the order and names here make up the stored layout. The
    // user-list node is not stored, as AwakeFromLoad rebuilds the link.
    Renderer::TransferFields(transfer);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
}

IMPLEMENT_OBJECT_TRANSFER(SkinnedMeshRenderer)
