#pragma once
#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/DynamicArray.h"

enum
{
    kMaximumLODLevels = 8,
};

// What the manager reads of a LOD group; the group component itself lives outside the cameras.
struct LODGroupLevelSettings
{
    float screenRelativeHeight;
    float fadeTransitionWidth;
    int32_t rendererCount;
    // Whether the level's only renderer is a MeshRenderer (the billboard rule).
    bool singleRendererIsMeshRenderer;
};

struct LODGroupSettings
{
    int32_t instanceID;
    int32_t fadeMode; // 0 none, 1 cross-fade, 2 SpeedTree
    bool animateCrossFading;
    bool lastLODIsBillboard;
    int32_t levelCount;
    LODGroupLevelSettings levels[kMaximumLODLevels];
};

// One compact record per group slot; slot 0 stands for renderers without a group.
struct LODGroupRecord
{
    Vector3f worldReferencePoint;
    float worldSize;
    float cullDistance;
    int32_t levelCount;
    float switchDistance[kMaximumLODLevels];
    // A fade span, +0 (no blend), -0 (SpeedTree interpolation) or an animated cross-fade tag.
    uint32_t fadeParameter[kMaximumLODLevels];
    int32_t sourceInstanceID;
    uint8_t forcedMask;
};

struct LODCameraState
{
    int32_t camera;
    double lastEvaluationTime;
    dynamic_array<uint8_t> activeMasks;
    dynamic_array<float> fades;
};

struct LODCameraParameters
{
    bool isOrthographic;
    Vector3f position;
    float fieldOfView; // vertical, degrees
    float orthoSize;
};

struct LODCameraOutput
{
    const uint8_t* masks;
    const float* fades;
    uint32_t count;
};

// Chooses per camera and frame which level of each LOD group draws and how two levels blend while the
// choice changes. Main thread only.
class LODGroupManager
{
public:
    // Bit patterns of the animated cross-fade tags: negative denormals.
    static constexpr uint32_t kFadeTagEnterFromNext = 0x80000001u;
    static constexpr uint32_t kFadeTagEnterFromBoth = 0x80000003u;
    static constexpr uint32_t kFadeSpeedTree = 0x80000000u;

    LODGroupManager();
    ~LODGroupManager();

    // Grows the slots (and every camera record) to hold slot.
    void UpdateGroup(uint32_t slot, const LODGroupSettings& settings, const Vector3f& worldReferencePoint,
                     float worldSize);
    void SetForcedMask(uint32_t slot, uint8_t mask);
    // Consumes the transform changes of the groups; without a group source there are none.
    void UpdateFromTransforms() {}
    LODCameraOutput ComputeForCamera(int32_t camera, const LODCameraParameters& parameters, float deltaTime);
    void RemoveExpiredCameras();
    void RemoveCamera(int32_t camera);

    void SetLODBias(float bias) { m_LODBias = bias; }
    float GetLODBias() const { return m_LODBias; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    float GetCrossFadeTime() const { return m_CrossFadeTime; }
    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    uint32_t GetGroupSlotCount() const { return static_cast<uint32_t>(m_Groups.size()); }
    const LODGroupRecord& GetGroup(uint32_t slot) const { return m_Groups[slot]; }
    size_t GetCameraCount() const { return m_Cameras.size(); }

private:
    LODCameraState& FindOrAddCamera(int32_t camera);
    void SelectLevel(const LODGroupRecord& record, uint8_t& mask, float& fade, float metric, uint32_t startBit,
                     float step) const;

    int32_t m_ManagerIndex;
    dynamic_array<LODGroupRecord> m_Groups;
    float m_LODBias;
    int32_t m_MaximumLODLevel;
    float m_CrossFadeTime;
    dynamic_array<LODCameraState*> m_Cameras;
};

// The renderer's fade from its level mask and its group's active mask and fade.
float ComputeLODFade(uint8_t rendererMask, uint8_t activeMask, float fade);
// Size of the shared LOD-manager index list (sizes the per-camera output list).
int32_t GetLODManagerIndexCount();

// Created with the camera class, destroyed with it; null outside.
LODGroupManager* GetLODGroupManager();
void CreateLODGroupManager();
void DestroyLODGroupManager();
