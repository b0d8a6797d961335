#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/DynamicArray.h"

class Mesh;
class Transform;
struct SkinMeshInfo;

// A mesh deformed by bone transforms and blend-shape weights. This form holds what is read of it
// from outside: its mesh, bounds, materials and a snapshot of its current pose; it draws nothing
// yet. Main thread.
class SkinnedMeshRenderer : public Renderer
{
public:
    SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    static const Vuruz::Type* GetStaticType();
    const Vuruz::Type* GetType() const override;
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void PrepareForDestroy() override;
    DECLARE_OBJECT_TRANSFER()

    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    // Bone k of the mesh follows transform k; a missing transform stands still at the origin.
    void SetBones(const PPtr<Transform>* bones, size_t count);
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBlendShapeWeights(const float* weights, size_t count);
    // Bones per vertex: 0 takes the quality level's.
    void SetQuality(int32_t quality) { m_Quality = quality; }
    int32_t GetQuality() const { return m_Quality; }

    // The mesh's bounds; zero without a mesh.
    void UpdateLocalBounds();
    int32_t GetActiveBlendShapeCount() const;
    int32_t GetBonesPerVertex(bool useQualitySettings) const;
    // The current pose's skin matrices (root * bone * bind pose), bone weights and active blend-shape
    // weights, holding the mesh's geometry until ReleaseSkinMeshInfo. Null without a mesh.
    SkinMeshInfo* PrepareSkinMeshInfo(const Matrix4x4f& root) const;

private:
    void RelinkMesh();

    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    dynamic_array<float> m_BlendShapeWeights;
    int32_t m_Quality;
    ListNode<Object> m_MeshUser;
};
