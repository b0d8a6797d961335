#pragma once
#include <cstdint>
#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/BaseClasses/ListNode.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rand4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/MultiModeParameter.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeEmissionElements.h"
#include "Runtime/ParticleSystem/ShapeSourceReference.h"
#include "Runtime/Utilities/DynamicArray.h"

class Object;
class Mesh;
class Sprite;
class Texture2D;
class SharedMeshData;
struct SkinMeshInfo;

enum ShapeType : int32_t
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
    kShapeCircle = 10,
    kShapeCircleEdge = 11,
    kShapeSingleSidedEdge = 12,
    kShapeMeshRenderer = 13,
    kShapeSkinnedMeshRenderer = 14,
    kShapeBoxShell = 15,
    kShapeBoxEdge = 16,
    kShapeDonut = 17,
    kShapeRectangle = 18,
    kShapeSprite = 19,
    kShapeSpriteRenderer = 20,
    kShapeTypeCount
};

// Mesh, mesh renderer, skinned mesh renderer, sprite and sprite renderer: the shapes with geometry.
inline bool IsMeshShapeType(int32_t type)
{
    return type == kShapeMesh || type == kShapeMeshRenderer || type == kShapeSkinnedMeshRenderer ||
           type == kShapeSprite || type == kShapeSpriteRenderer;
}

// The rotation of the shape's own transform from its Euler angles in degrees: about z, then x, then y.
Quaternionf ShapeRotationFromEuler(const Vector3f& degrees);

// Where each new particle is born and in which direction it starts.
class ShapeModule : public ParticleSystemModule
{
public:
    explicit ShapeModule(MemLabelId label = kMemParticles);
    ~ShapeModule() override;
    void ResetToDefaults() override;

    static const char* GetTypeString() { return "ShapeModule"; }
    // Defined in ShapeModuleTransfer.h.
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // After the system's data is read: binds the module to its system, seeds the stream and zeroes
    // the phases and the sequential counter.
    void AwakeFromLoad(Object* system, uint32_t randomSeed);
    // A restart with a seed: the placement draws repeat for the same seed.
    void ResetSeed(uint32_t randomSeed);
    // Keeps the material index within the cached mesh's sub-meshes.
    void CheckConsistency(int32_t cachedSubMeshCount);
    void Cleanup();
    // A deleted mesh is forgotten; the next pre-update step resolves the shape again.
    void OnMeshDeleted() { m_CachedMesh = nullptr; }
    // Once per simulation step; systemTime / duration is the normalised time of the speed curves.
    void UpdatePhases(float systemTime, float duration, float deltaTime);
    // Grows the box by the shape's extent, mapped by the shape transform and scaled per axis by
    // shapeScale, then by the travel of particles leaving it at speeds whose distances span d0 to d1.
    void CalculateBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& shapeScale, float d0, float d1) const;

    // Finds the mesh or sprite of the current type, caches it with its bounds and rebuilds the
    // emission elements. A mesh that is not readable is warned about and skipped, its reference kept.
    void ResolveSource();
    // Main thread, before every update while enabled: holds the source's geometry for the update,
    // refreshes the material colours and the texture copy. system is the warnings' context; a
    // skinned renderer's pose is taken against skinningMatrix (world into the emitter's space).
    void PrepareForUpdate(Object* system, const Matrix4x4f& skinningMatrix = Matrix4x4f::identity);
    // Drops what PrepareForUpdate holds; any thread, at the end of the update.
    void ReleaseAfterUpdate();
    // Also the handler of a change of the cached mesh.
    void BuildEmissionElements();
    void UpdateMaterialColors();
    void RefreshTexture();

    // A phase: the value at the end of the current step and at its start.
    struct Phase
    {
        float current;
        float previous;
    };

    int32_t type;
    MultiModeParameter radius;
    float angle;
    float length;
    float radiusThickness;
    float donutRadius;
    Vector3f boxThickness;
    MultiModeParameter arc;
    Vector3f m_Position;
    Vector3f m_Rotation;
    Vector3f m_Scale;
    int32_t placementMode;
    int32_t m_MeshMaterialIndex;
    float m_MeshNormalOffset;
    bool m_UseMeshMaterialIndex;
    bool m_UseMeshColors;
    MultiModeParameter m_MeshSpawn;
    ShapeSourceReference<kPPtrMeshTypeName> m_Mesh;
    ShapeSourceReference<kPPtrMeshRendererTypeName> m_MeshRenderer;
    ShapeSourceReference<kPPtrSkinnedMeshRendererTypeName> m_SkinnedMeshRenderer;
    ShapeSourceReference<kPPtrSpriteTypeName> m_Sprite;
    ShapeSourceReference<kPPtrSpriteRendererTypeName> m_SpriteRenderer;
    ShapeSourceReference<kPPtrTexture2DTypeName> m_Texture;
    int32_t m_TextureClipChannel;
    float m_TextureClipThreshold;
    bool m_TextureColorAffectsParticles;
    bool m_TextureAlphaAffectsParticles;
    bool m_TextureBilinearFiltering;
    int32_t m_TextureUVChannel;
    float randomDirectionAmount;
    float sphericalDirectionAmount;
    float randomPositionAmount;
    bool alignToDirection;

    // Run-time state, never stored.
    float m_TotalEmissionWeight;
    int32_t m_ElementCornerCount;
    Mesh* m_CachedMesh;
    Sprite* m_CachedSprite;
    Texture2D* m_CachedTexture;
    Vector3f m_CachedMeshCenter;
    Vector3f m_CachedMeshExtent;
    int32_t m_CachedMeshMaterialIndex;
    bool m_CachedUseMeshMaterialIndex;
    bool m_CachedUseMeshColors;
    SharedMeshData* m_AcquiredGeometry;
    dynamic_array<EmissionElement> m_EmissionElements;
    dynamic_array<ShapeEmissionBucket> m_EmissionBuckets;
    dynamic_array<uint32_t> m_MaterialColors;
    dynamic_array<uint32_t> m_TexturePixels;
    // Its data is the system that receives the mesh's messages.
    ListNode<Object> m_MeshUserNode;
    SkinMeshInfo* m_SkinningSnapshot;
    // The mesh last refused as not readable, warned about once.
    int32_t m_RefusedMeshID;
    Rand4 m_Random;
    Phase m_RadiusPhase;
    Phase m_ArcPhase;
    Phase m_MeshSpawnPhase;
    uint32_t m_SequentialEmissionCount;

private:
    void ZeroPhases();
};
