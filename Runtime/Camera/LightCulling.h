#pragma once
#include <cstdint>
#include "Runtime/Camera/CullingSetup.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/CallbackArray.h"

class CullResults;

// The camera's part of light culling.
struct LightCullingInfo
{
    Vector3f cameraPosition;
    Vector3f viewDirection;
    float nearDistance;
    float farDistance;
    float shadowDistance;
    uint32_t cullingMask;
    bool fullScreenLightRects;
    bool stereo;
    Matrix4x4f eyeWorldToClip[2];
    bool useShadowCullingSphere;
    Vector3f shadowCullingCenter;
    float shadowCullingRadius;
    // The quality level's "shadows" setting.
    int32_t qualityShadows;
};

// normal . p + distance is p's depth along the view.
struct LightCullingPlane
{
    Vector3f normal;
    float distance;
    float farDistance;
    bool shadowsPossible;
    uint32_t cullingMask;
};

// A listed light as gathering sees it.
struct LightCandidate
{
    SharedLightState* light;
    uint64_t rootSceneHandle; // bits tested against the culling parameters' scene mask
    int32_t instanceID;       // the object named in messages
};

// 2: fully baked or area light, 1: mixed subtractive, 0: realtime.
int32_t GetLightBakingClass(const SharedLightState& light);
bool LightHasVolume(const SharedLightState& light);
bool IsLightActiveForCulling(const SharedLightState& light, uint32_t cullingMask);
float GetLightLuminance(const SharedLightState& light);
// Directional lights' index of the main light, or -1; the first of equal scores wins.
int32_t FindMainLightIndex(const SharedLightState* const* lights, int32_t count);

void FillCullingPlane(const LightCullingInfo& info, LightCullingPlane& out);
void MakeDirectionalLightData(SharedLightState& light, VisibleLightData& record);
void MakeLocalLightData(const LightCullingPlane& plane, const LightCullingInfo& info, SharedLightState& light,
                        const Vector3f& sphereCenter, float sphereRadius, const LightScreenRect* rects, bool stereo,
                        bool onScreen, float fade, VisibleLightData& record);
// Projects a spot or point light's volume into each eye; bit e of eyeMask is set when eye e sees it.
void ComputeLightScreenRect(const LightCullingInfo& info, const SharedLightState& light, LightScreenRect rects[2],
                            int32_t& eyeMask);

// Lights other modules add to every culling pass (particle lights): invoked on the main thread for spot
// lights (type 0), then point lights (type 2), with the culling plane, the cull results (may be null), the
// custom set, a counter and the type. A callback appends complete records of that type to the set and
// adds their number to the counter; they follow the culled lights of their type in the visible set.
typedef CallbackArray<const LightCullingPlane*, const CullResults*, VisibleLightSet*, uint32_t*, int32_t>
    CustomLightCallbacks;
CustomLightCallbacks& GetCustomLightCallbacks();

// Gathers, culls and orders the lights into out (which it clears). Local lights are tested in jobs
// under fence; out is complete once the fence is synced. Type values outside 0 to 4 log
// "Unsupported light type". With results, their lightHasStrongShadows gets one entry per gathered
// local light at once, and their lightIndexMap one per visible light under fence.
void CullLights(const LightCandidate* lights, int32_t count, const CullingParameters& parameters,
                const LightCullingInfo& info, VisibleLightSet& out, JobFence& fence, CullResults* results = nullptr);
