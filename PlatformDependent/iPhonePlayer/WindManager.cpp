/*
 * Sums the force and direction that a circular, doubly linked list of wind sources exerts on a
 * bounding box. The list's head is a sentinel inside the manager and the sources carry their own
 * links, so linking and unlinking allocate nothing and need no search. Queries walk the list and
 * evaluate the sources from their transforms at that moment; a spherical source counts only within
 * its radius. The constructor publishes the manager as the wind interface, and the destructor
 * withdraws it.
 */
#include "PlatformDependent/iPhonePlayer/WindManager.h"
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/AABBUtility.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/LazyStaticObject.h"

namespace
{
LazyStatic<WindManager> s_WindManager(kMemManager, "WindManager");

constexpr float kPi = 3.1415927f;

// Half an extent above the centre: center.y 2 and extent.y 4 give y 4.
Vector3f SamplePoint(const AABB& bounds)
{
    return Vector3f(bounds.center.x, bounds.center.y + bounds.extent.y * 0.5f, bounds.center.z);
}

// 1 - d²/r² from the source to the box; not above 0 outside the radius.
float SphericalFalloff(const WindSource& source, const AABB& bounds)
{
    // The distance is to the box, not to its centre, so a source inside the box gets 1. With
    // radius 10, a box 5 away gets 1 - 25/100 = 0.75.
    const float sqrDistance = CalculateSqrDistancePointAABB(source.transform->GetPosition(), bounds);
    return 1.0f - sqrDistance / (source.radius * source.radius);
}

Vector3f SphericalDirection(const WindSource& source, const AABB& bounds)
{
    return Normalize(SamplePoint(bounds) - source.transform->GetPosition());
}

Vector3f DirectionalDirection(const WindSource& source)
{
    return Normalize(source.transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
}

float TimeSinceLevelLoad()
{
    // Without a time manager the clock reads 0, and the pulse then varies with position alone.
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetTimeSinceLevelLoad() : 0.0f;
}

WindManager* s_Current = nullptr;
} // namespace

WindManager* GetWindManager()
{
    return s_Current;
}

WindManager::WindManager()
{
    m_Head.next = &m_Head;
    m_Head.previous = &m_Head;
    s_Current = this;
    SetIWind(this);
}

WindManager::~WindManager()
{
    WindSource* source = m_Head.next;
    while (source != &m_Head)
    {
        // The successor is read before the links are cleared. Null links mark the source as
        // unlinked, so a later RemoveSource returns early instead of writing through the destroyed
        // head.
        WindSource* next = source->next;
        source->next = nullptr;
        source->previous = nullptr;
        source = next;
    }
    // Each registration is cleared only while it still names this manager, so one made by a newer
    // manager survives.
    if (GetIWind() == this)
        SetIWind(nullptr);
    if (s_Current == this)
        s_Current = nullptr;
}

WindManager& WindManager::Get()
{
    return s_WindManager.Get();
}

void WindManager::AddSource(WindSource& source)
{
    // Appends before the sentinel. In an empty list m_Head.previous is the head itself, so no
    // special case is needed. m_Head.previous must be written last, because the earlier lines
    // still read the old tail from it.
    source.previous = m_Head.previous;
    source.next = &m_Head;
    m_Head.previous->next = &source;
    m_Head.previous = &source;
}

void WindManager::RemoveSource(WindSource& source)
{
    // A null next marks an unlinked source, so a repeated removal does nothing.
    if (source.next == nullptr)
        return;
    source.previous->next = source.next;
    source.next->previous = source.previous;
    source.next = nullptr;
    source.previous = nullptr;
}

Vector4f WindManager::ComputeWindSourceForce(const WindSource& source, const AABB& bounds, float time)
{
    // The phase depends on x and z as well as on time, so boxes in different places pulse out of
    // step. The averaged cosines keep pulse within about 1 ± pulseMagnitude: at angle 0 and
    // magnitude 0.5 it is 0.5 * 0.999 + 1 = 1.4995.
    const float angle = bounds.center.z * 0.1f + bounds.center.x * 0.1f + time * kPi * source.pulseFrequency;
    float pulse =
        source.pulseMagnitude * ((std::cos(angle) + std::cos(angle * 0.375f) + std::cos(angle * 0.05f)) * 0.333f) + 1.0f;
    Vector3f direction;
    if (source.mode != WindSource::kDirectional)
    {
        const float falloff = SphericalFalloff(source, bounds);
        // The negated test also rejects NaN, which a radius of 0 gives when the source is inside
        // the box (0/0). A plain falloff <= 0 would let it spoil the whole sum.
        if (!(falloff > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        direction = SphericalDirection(source, bounds);
        pulse *= falloff;
    }
    else
        direction = DirectionalDirection(source);
    // For a spherical source pulse already holds the falloff, so distance weakens force and
    // turbulence alike. The turbulence in w is not scaled by mainStrength.
    const Vector3f force = direction * (pulse * source.mainStrength);
    return Vector4f(force.x, force.y, force.z, pulse * source.turbulence);
}

bool WindManager::ComputeWindSourceDirection(const WindSource& source, const AABB& bounds, Vector3f& direction)
{
    if (source.mode != WindSource::kDirectional)
    {
        if (!(SphericalFalloff(source, bounds) > 0.0f))
            return false;
        direction = SphericalDirection(source, bounds);
        return true;
    }
    direction = DirectionalDirection(source);
    return true;
}

Vector4f WindManager::ComputeWindForce(const AABB& bounds)
{
    // Read once, so that the sources are all evaluated at the same moment.
    const float time = TimeSinceLevelLoad();
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (const WindSource* source = m_Head.next; source != &m_Head; source = source->next)
    {
        const Vector4f force = ComputeWindSourceForce(*source, bounds, time);
        sum = Vector4f(sum.x + force.x, sum.y + force.y, sum.z + force.z, sum.w + force.w);
    }
    return sum;
}

// Unlike the force, this leaves out pulse and falloff: a source of the given mode that reaches the
// box adds its direction times mainStrength. The sum is not normalised and is zero when no source
// matches.
Vector3f WindManager::ComputeWindDirection(const AABB& bounds, int32_t mode)
{
    Vector3f sum(0.0f, 0.0f, 0.0f);
    for (const WindSource* source = m_Head.next; source != &m_Head; source = source->next)
    {
        Vector3f direction;
        if (source->mode == mode && ComputeWindSourceDirection(*source, bounds, direction))
            sum = sum + direction * source->mainStrength;
    }
    return sum;
}

WindSource* WindManager::GetWindSourceData(GameObject& gameObject)
{
    for (WindSource* source = m_Head.next; source != &m_Head; source = source->next)
    {
        if (source->transform != nullptr && &source->transform->GetGameObject() == &gameObject)
            return source;
    }
    return nullptr;
}

void InstallWindManager()
{
    // The manager exists from the first frame on, whether or not a zone ever links in; the frame's
    // wind step is the trees'.
    WindManager::Get();
}
