/*
 * Chooses, for each camera, which detail levels of each LOD group are active and how far a fade
 * between two of them has come. UpdateGroup turns a group's screen heights into switch distances;
 * ComputeForCamera scales the camera distance to match and runs SelectLevel on each slot. The
 * result is a level bit mask and a fade value per slot, kept per camera because animated fades
 * continue from the previous evaluation. ComputeLODFade then turns mask and fade into the value
 * for one renderer. The camera arrays must stay as long as the group array, since a slot number
 * indexes all of them.
 */
#include "Runtime/Camera/LODGroupManager.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Input/TimeSinceStartup.h"
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Utilities/CoreString.h"

namespace
{
LODGroupManager* s_Manager = nullptr;
// The shared list of LOD-manager indices; this system has one manager.
int32_t s_ManagerIndexCount = 0;

float AsFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t AsBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// Tags are compared as bits because fadeParameter shares its storage between a float distance and
// these markers.
bool IsCrossFadeTag(uint32_t bits)
{
    return bits == LODGroupManager::kFadeTagEnterFromNext || bits == LODGroupManager::kFadeTagEnterFromBoth;
}

int BitCount(uint32_t value)
{
    int count = 0;
    for (; value != 0; value &= value - 1)
        ++count;
    return count;
}

// Reports whether it handled the state; otherwise the caller switches at once.
bool AnimatedCrossFadeStep(uint32_t tag, uint32_t bit, uint8_t& mask, float& fade, float step)
{
    // Without elapsed time a fade could not advance, so the caller switches levels directly.
    if (step <= 0.0f)
        return false;
    if ((tag & 2u) != 0)
    {
        // Coming from the finer level: fade is the finer level's share and runs from 1 down to 0.
        // With a step of 0.25, going from LOD0 to LOD1 gives mask 3 with 1, 0.75, 0.5 and 0.25,
        // then mask 2 with 0.
        if (mask == (bit >> 1))
        {
            mask = static_cast<uint8_t>(bit | bit >> 1);
            fade = 1.0f;
            return true;
        }
        if (mask == (bit | bit >> 1))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(bit);
                fade = 0.0f;
            }
            return true;
        }
    }
    // The coarser neighbour of bit 7 would need bit 8, which an 8-bit mask cannot hold.
    if (bit == (1u << 7))
        return false;
    if (mask == (bit << 1))
    {
        mask = static_cast<uint8_t>(bit | bit << 1);
        fade = 0.0f;
        return true;
    }
    // This also catches a fade towards the coarser level that is turned back halfway: the share
    // climbs from its current value instead of jumping.
    if (mask == (bit | bit << 1))
    {
        fade += step;
        if (fade >= 1.0f)
        {
            mask = static_cast<uint8_t>(bit);
            fade = 0.0f;
        }
        return true;
    }
    // No neighbouring state matches, for example after a jump across two levels, or the level is
    // already settled.
    return false;
}
} // namespace

LODGroupManager::LODGroupManager()
    : m_ManagerIndex(s_ManagerIndexCount++), m_Groups(kMemRenderer), m_LODBias(1.0f), m_MaximumLODLevel(0),
      m_CrossFadeTime(0.5f), m_Cameras(kMemRenderer)
{
    // Slot 0 is a zeroed placeholder that UpdateGroup and SetForcedMask refuse to change, so real
    // groups start at slot 1.
    m_Groups.resize_initialized(1);
    std::memset(&m_Groups[0], 0, sizeof(LODGroupRecord));
}

LODGroupManager::~LODGroupManager()
{
    for (LODCameraState* state : m_Cameras)
        VZ_DELETE(state, kMemRenderer);
    --s_ManagerIndexCount;
}

void LODGroupManager::UpdateGroup(uint32_t slot, const LODGroupSettings& settings, const Vector3f& point,
                                  float worldSize)
{
    if (slot == 0)
        return;
    if (slot >= m_Groups.size())
    {
        const size_t old = m_Groups.size();
        m_Groups.resize_initialized(slot + 1);
        std::memset(&m_Groups[old], 0, sizeof(LODGroupRecord) * (m_Groups.size() - old));
        // Existing cameras must grow along with the groups, or ComputeForCamera would index past
        // the end of their arrays.
        for (LODCameraState* state : m_Cameras)
        {
            state->activeMasks.resize_with_value(m_Groups.size(), 0);
            state->fades.resize_with_value(m_Groups.size(), 0.0f);
        }
    }
    LODGroupRecord& record = m_Groups[slot];
    // The forced mask is set separately through SetForcedMask, so it has to survive the clearing
    // of the record.
    const uint8_t forced = record.forcedMask;
    std::memset(&record, 0, sizeof(record));
    record.forcedMask = forced;
    record.worldReferencePoint = point;
    record.worldSize = worldSize;
    const int32_t n = std::min<int32_t>(std::max(settings.levelCount, 0), kMaximumLODLevels);
    record.levelCount = n;
    record.sourceInstanceID = settings.instanceID;

    int32_t firstFading = 0;
    if (settings.fadeMode == 2)
    {
        // In mode 2 only the levels from firstFading on cross-fade; finer ones get kFadeSpeedTree.
        // With four levels that is LOD3 alone, or LOD2 and LOD3 when the last one is a single mesh
        // renderer marked as a billboard.
        firstFading = n - 1;
        if (settings.lastLODIsBillboard && n > 0 && settings.levels[n - 1].rendererCount == 1 &&
            settings.levels[n - 1].singleRendererIsMeshRenderer)
            firstFading = std::max(n, 2) - 2;
    }
    for (int32_t i = 0; i < n; ++i)
    {
        const LODGroupLevelSettings& level = settings.levels[i];
        const float height = level.screenRelativeHeight;
        // The distance at which an object of worldSize fills this share of the screen height: size
        // 3 at height 0.5 gives 6.
        record.switchDistance[i] = worldSize / height;
        record.cullDistance = std::max(record.cullDistance, record.switchDistance[i]);
        record.fadeParameter[i] = 0;
        if (std::fabs(worldSize) <= 1e-6f)
            continue;
        if (i >= firstFading && settings.fadeMode != 0)
        {
            if (settings.animateCrossFading)
                record.fadeParameter[i] = i <= firstFading ? kFadeTagEnterFromNext : kFadeTagEnterFromBoth;
            else if (i < 7 && level.fadeTransitionWidth > 1e-5f)
            {
                // The width is a share of the gap to the finer level's height, with 1 standing in
                // above LOD0. For size 3, height 0.5 and width 0.5 the fade starts at height 0.75,
                // distance 4, and ends at distance 6, so the span is 2.
                const float previous = i == 0 ? 1.0f : settings.levels[i - 1].screenRelativeHeight;
                const float span = record.switchDistance[i] -
                                   worldSize / (height + level.fadeTransitionWidth * (previous - height));
                record.fadeParameter[i] = AsBits(std::max(0.0f, span));
            }
            // Level 7 takes the mask's last bit, which leaves none for the culled state that a
            // fade-out needs.
            if (i >= 7)
            {
                if (level.rendererCount > 0)
                    WarningStringObject(Format("Cross-fading from LOD%d to Culled is disabled.", i).c_str(),
                                        settings.instanceID);
                break;
            }
        }
        else if (i < firstFading && settings.fadeMode == 2)
            record.fadeParameter[i] = kFadeSpeedTree;
    }
}

void LODGroupManager::SetForcedMask(uint32_t slot, uint8_t mask)
{
    // A mask of 0 hands the choice back to the distance test in SelectLevel.
    if (slot != 0 && slot < m_Groups.size())
        m_Groups[slot].forcedMask = mask;
}

LODCameraState& LODGroupManager::FindOrAddCamera(int32_t camera)
{
    for (LODCameraState* state : m_Cameras)
        if (state->camera == camera)
            return *state;
    // States are allocated one by one, so a reference to one stays valid when m_Cameras grows.
    LODCameraState* state = VZ_NEW(LODCameraState, kMemRenderer)();
    state->camera = camera;
    // Far enough in the past that the first request evaluates.
    state->lastEvaluationTime = -1.0e30;
    state->activeMasks.resize_with_value(m_Groups.size(), 0);
    state->fades.resize_with_value(m_Groups.size(), 0.0f);
    m_Cameras.push_back(state);
    return *state;
}

void LODGroupManager::SelectLevel(const LODGroupRecord& record, uint8_t& mask, float& fade, float metric,
                                  uint32_t startBit, float step) const
{
    if (record.forcedMask != 0)
    {
        mask = record.forcedMask;
        fade = 0.0f;
        return;
    }
    // A NaN metric fails the comparison and counts as out of range.
    if (record.levelCount > m_MaximumLODLevel && record.cullDistance > metric)
    {
        uint32_t bit = startBit;
        // The first level whose distance exceeds the metric wins: distances 4 and 20 with metric
        // 10 select LOD1. startBit has to belong to the first level tried, since bit and index
        // advance together.
        for (int32_t i = std::max(m_MaximumLODLevel, 0); i < record.levelCount; ++i, bit <<= 1)
        {
            const float distance = record.switchDistance[i];
            if (!(distance > metric))
                continue;
            const uint32_t parameterBits = record.fadeParameter[i];
            const float parameter = AsFloat(parameterBits);
            // A positive float is a fade distance. kFadeSpeedTree must not read as one, or it
            // would never reach its own branch below.
            if (!IsCrossFadeTag(parameterBits) && parameter > 0.0f)
            {
                const float remaining = distance - metric;
                if (remaining < parameter)
                {
                    mask = static_cast<uint8_t>(bit | bit << 1);
                    // With distance 6, span 2 and metric 5 one unit remains, so the finer level's
                    // share is 0.5.
                    fade = remaining / parameter;
                }
                else
                {
                    mask = static_cast<uint8_t>(bit);
                    fade = 0.0f;
                }
            }
            else if (parameterBits == kFadeSpeedTree)
            {
                // Progress through the level's own range, with a single bit in the mask. From 6 to
                // 10, metric 7 gives 0.25. LOD0 starts at worldSize, the distance for height 1;
                // nearer than that the value is negative and ComputeLODFade makes it 0.
                const float previous = i == 0 ? record.worldSize : record.switchDistance[i - 1];
                mask = static_cast<uint8_t>(bit);
                fade = (metric - previous) / (distance - previous);
            }
            else if (IsCrossFadeTag(parameterBits))
            {
                if (!AnimatedCrossFadeStep(parameterBits, bit, mask, fade, step))
                {
                    mask = static_cast<uint8_t>(bit);
                    fade = 0.0f;
                }
            }
            else
            {
                mask = static_cast<uint8_t>(bit);
                fade = 0.0f;
            }
            return;
        }
        // cullDistance also counts levels finer than m_MaximumLODLevel, so the loop can end
        // without a match.
        mask = 0;
        fade = 0.0f;
        return;
    }
    const int32_t n = record.levelCount;
    // The bit after the last level stands for the culled state. It stays set once the group is
    // gone, so AnimatedCrossFadeStep can recognise it and fade the last level back in. For three
    // levels the mask goes 4, 12, 8.
    if (n >= 1 && n <= 7 && IsCrossFadeTag(record.fadeParameter[n - 1]))
    {
        const uint32_t culled = 1u << n;
        const uint32_t last = culled >> 1;
        if (step <= 0.0f)
        {
            mask = static_cast<uint8_t>(culled);
            fade = 0.0f;
        }
        else if (mask == last)
        {
            mask = static_cast<uint8_t>(last | culled);
            fade = 1.0f;
        }
        else if (mask == (last | culled))
        {
            fade -= step;
            if (fade <= 0.0f)
            {
                mask = static_cast<uint8_t>(culled);
                fade = 0.0f;
            }
        }
        else
        {
            mask = static_cast<uint8_t>(culled);
            fade = 0.0f;
        }
        return;
    }
    mask = 0;
    fade = 0.0f;
}

LODCameraOutput LODGroupManager::ComputeForCamera(int32_t camera, const LODCameraParameters& parameters,
                                                  float deltaTime)
{
    LODCameraState& state = FindOrAddCamera(camera);
    const double now = GetTimeSinceStartup();
    const double since = now - state.lastEvaluationTime;
    // Repeated requests within a millisecond reuse the result, so one frame does not advance the
    // fades twice. The negated test also evaluates again when the clock has gone backwards.
    if (!(since >= 0.0 && since <= 0.001))
    {
        state.lastEvaluationTime = now;
        const float a = parameters.isOrthographic
                            ? parameters.orthoSize
                            : std::tan(parameters.fieldOfView / 360.0f * 2.0f * 3.14159265358979f * 0.5f);
        // Scales distance to the full view height there, divided by the bias. At 90 degrees and
        // bias 1 the factor is 2, so distance 5 gives metric 10, comparable with worldSize /
        // height. An orthographic view uses the factor itself, whatever the group's position.
        const float factor = 2.0f * a / m_LODBias;
        const float step = deltaTime / m_CrossFadeTime;
        const uint32_t startBit = 1u << std::min(std::max(m_MaximumLODLevel, 0), 7);
        state.fades[0] = 0.0f;
        for (uint32_t k = 1; k < m_Groups.size(); ++k)
        {
            const LODGroupRecord& record = m_Groups[k];
            const float metric =
                parameters.isOrthographic
                    ? factor
                    : std::sqrt(factor * factor * SqrMagnitude(record.worldReferencePoint - parameters.position));
            SelectLevel(record, state.activeMasks[k], state.fades[k], metric, startBit, step);
        }
    }
    // The pointers lead into the camera's own arrays, so they hold only until the groups grow or
    // this camera is removed.
    return LODCameraOutput{state.activeMasks.data(), state.fades.data(), static_cast<uint32_t>(m_Groups.size())};
}

void LODGroupManager::RemoveExpiredCameras()
{
    const double now = GetTimeSinceStartup();
    for (size_t i = 0; i < m_Cameras.size();)
    {
        // A camera idle for longer than one full cross-fade loses its state; if it returns, it
        // starts again from mask 0.
        if (now - m_Cameras[i]->lastEvaluationTime > m_CrossFadeTime)
        {
            VZ_DELETE(m_Cameras[i], kMemRenderer);
            // The last state fills the gap, and i stays put so that this one is tested too. Camera
            // order carries no meaning, as lookup goes by id.
            m_Cameras[i] = m_Cameras.back();
            m_Cameras.pop_back();
        }
        else
            ++i;
    }
}

void LODGroupManager::RemoveCamera(int32_t camera)
{
    for (size_t i = 0; i < m_Cameras.size(); ++i)
    {
        if (m_Cameras[i]->camera != camera)
            continue;
        VZ_DELETE(m_Cameras[i], kMemRenderer);
        m_Cameras[i] = m_Cameras.back();
        m_Cameras.pop_back();
        return;
    }
}

float ComputeLODFade(uint8_t rendererMask, uint8_t activeMask, float fade)
{
    const int bits = BitCount(activeMask);
    // One active level means no blending between levels: the kFadeSpeedTree progress is passed on
    // as a negative number, so 0.25 becomes -0.25, and a settled level gives 0.
    if (bits == 1)
        return std::min(-fade, 0.0f);
    // A renderer that belongs to every active level stays fully visible through the transition. An
    // empty mask ends here as well.
    if ((activeMask & ~rendererMask) == 0)
        return 0.0f;
    if (bits > 2)
        return 0.0f;
    // Keeps the share off 0, 0.5 and 1, so a blend is never mistaken for the unfaded 0 and the two
    // sides never meet at one half. A fade of 0.25 gives the finer level 0.25 and the coarser one
    // 0.75.
    const float f = fade <= 0.5f ? std::min(std::max(fade, 0.001f), 0.499f) : std::min(std::max(fade, 0.501f), 0.999f);
    return ((rendererMask >> 1) & activeMask) != 0 ? 1.0f - f : f;
}

int32_t GetLODManagerIndexCount()
{
    return s_ManagerIndexCount;
}

LODGroupManager* GetLODGroupManager()
{
    return s_Manager;
}

void CreateLODGroupManager()
{
    // A second call keeps the existing manager along with its groups and cameras.
    if (s_Manager == nullptr)
        s_Manager = VZ_NEW(LODGroupManager, kMemRenderer)();
}

void DestroyLODGroupManager()
{
    if (s_Manager != nullptr)
        VZ_DELETE(s_Manager, kMemRenderer);
    // Clearing the pointer lets a repeated call do nothing and a later CreateLODGroupManager start
    // afresh.
    s_Manager = nullptr;
}
