/*
 * Holds the particles as parallel arrays, one per component, where index i is the same particle in
 * all of them. Some arrays are always there; the others belong to groups, and a group's uses flag
 * decides whether reserve, resize and copyParticle touch its arrays. The visitors are the one list
 * of arrays these methods share. Light bits, trigger bits and trail rows are no such arrays and
 * are handled by hand beside the visitors. Collision events must be sorted before their messages
 * are sent.
 */
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"

namespace
{
// The arrays every store has.
template <class Visit> void VisitAlwaysPresentArrays(ParticleStorage& p, Visit visit)
{
    // Rotation about z and the first size component are always stored, since a flat particle of
    // uniform size needs no more. Their other axes are optional.
    for (int i = 0; i < 3; ++i)
    {
        visit(p.position[i]);
        visit(p.velocity[i]);
        visit(p.animatedVelocity[i]);
    }
    visit(p.rotation[2]);
    visit(p.startSize[0]);
    visit(p.color);
    visit(p.randomSeed);
    visit(p.agePercent);
    visit(p.invStartLifetime);
}

// Must name every group that VisitOptionalArrays covers. If one were left out, copyParticle would
// skip its arrays in a store that has no other group on. The flags are joined with | so that there
// is a single branch.
bool HasOptionalArrays(const ParticleStorage& p)
{
    // One test for the common store without optional groups, which removal runs for every death.
    return (p.usesEmitterVelocity | p.usesAxisOfRotation | p.uses3DRotation | p.usesAngularVelocity | p.uses3DSize |
            p.usesCurrentSize | p.usesRibbonGroup | p.usesNoiseSum | p.usesNoiseImpulse | p.usesSpeedModifier |
            p.usesCustomData[0] | p.usesCustomData[1] | p.emitAccumulatorCount) != 0;
}

// The arrays of switched-on groups; with all, also those of groups that are off.
template <class Visit> void VisitOptionalArrays(ParticleStorage& p, bool all, Visit visit)
{
    if (all || p.usesEmitterVelocity)
        for (ParticleFloatArray& a : p.emitterVelocity)
            visit(a);
    if (all || p.usesAxisOfRotation)
        for (ParticleFloatArray& a : p.axisOfRotation)
            visit(a);
    // The extra axes of angular velocity and current size exist only when their own group and the
    // matching 3D group are both on, hence the nested tests below.
    const bool rotation3D = all || p.uses3DRotation;
    const bool size3D = all || p.uses3DSize;
    if (rotation3D)
    {
        visit(p.rotation[0]);
        visit(p.rotation[1]);
    }
    if (all || p.usesAngularVelocity)
    {
        visit(p.angularVelocity[2]);
        if (rotation3D)
        {
            visit(p.angularVelocity[0]);
            visit(p.angularVelocity[1]);
        }
    }
    if (size3D)
    {
        visit(p.startSize[1]);
        visit(p.startSize[2]);
    }
    if (all || p.usesCurrentSize)
    {
        visit(p.currentSize[0]);
        if (size3D)
        {
            visit(p.currentSize[1]);
            visit(p.currentSize[2]);
        }
    }
    if (all || p.usesRibbonGroup)
        visit(p.ribbonGroup);
    if (all || p.usesNoiseSum)
        for (ParticleFloatArray& a : p.noiseSum)
            visit(a);
    if (all || p.usesNoiseImpulse)
        for (ParticleFloatArray& a : p.noiseImpulse)
            visit(a);
    if (all || p.usesSpeedModifier)
        visit(p.speedModifier);
    // Accumulators are switched on by number, not by flag: a count of 1 visits only the first
    // array.
    for (int k = 0; k < (all ? 2 : p.emitAccumulatorCount); ++k)
        visit(p.emitAccumulator[k]);
    for (int slot = 0; slot < 2; ++slot)
        if (all || p.usesCustomData[slot])
            for (ParticleFloatArray& a : p.customData[slot])
                visit(a);
}

template <class Visit> void VisitArrays(ParticleStorage& p, bool all, Visit visit)
{
    VisitAlwaysPresentArrays(p, visit);
    VisitOptionalArrays(p, all, visit);
}

// Gives a switched-on array the particle count, writing whole groups of four where they fit.
template <class Array, class Value> void SwitchOn(Array& a, size_t capacity, size_t count, Value value)
{
    // While its group was off the array was passed over by reserve and resize, so it has to catch
    // up with both capacity and count here. The old content is overwritten, which means that
    // switching a group on again resets it.
    a.reserve(capacity);
    a.resize_uninitialized(count, true);
    // Filling up to a multiple of four gives loops over whole groups defined values behind the
    // last particle. With a count of 5 that is 8 entries, or 6 if the capacity is 6.
    const size_t end = std::min((count + 3) & ~size_t(3), a.capacity());
    std::fill(a.data(), a.data() + end, value);
}

void SwitchOnCopy(ParticleFloatArray& a, const ParticleFloatArray& from, size_t capacity, size_t count)
{
    a.reserve(capacity);
    a.resize_uninitialized(count, true);
    // The source's capacity limits the end too, as the rounded-up part is also read from it.
    const size_t end = std::min({(count + 3) & ~size_t(3), a.capacity(), from.capacity()});
    std::copy(from.data(), from.data() + end, a.data());
}

float ReadOr(const ParticleFloatArray& a, bool present, size_t i, float fallback)
{
    return present ? a[i] : fallback;
}
} // namespace

ParticleStorage::ParticleStorage(MemLabelId label)
    : hasLight(label), collisionEvents(label), insideTrigger(label), trailHistory(label), usesAxisOfRotation(0),
      usesAngularVelocity(0), usesCurrentSize(0), uses3DRotation(0), uses3DSize(0), usesEmitterVelocity(0),
      usesNoiseSum(0), usesNoiseImpulse(0), usesSpeedModifier(0), usesLights(0),
      usesTrailHistory(0), usesCustomData{0, 0}, sendsCollisionEvents(0), usesInsideTrigger(0), usesRibbonGroup(0),
      emitAccumulatorCount(0), shareCount(1)
{
    // All arrays get the label, also those of groups that are off, so that a group switched on
    // later allocates under it too.
    VisitArrays(*this, true, [label](auto& a) { a.set_memory_label(label); });
    for (dynamic_array<uint32_t>& list : triggerLists)
        list.set_memory_label(label);
}

// Only ever grows. Arrays of groups that are off are left alone and get their room when the group
// is switched on.
void ParticleStorage::reserve(size_t n)
{
    if (capacity() >= n)
        return;
    VisitArrays(*this, false, [n](auto& a) { a.reserve(n); });
    // The bit sets are compared by their own size, as they may already be larger than the arrays'
    // capacity.
    if (usesLights && hasLight.GetBitCount() < n)
        hasLight.Resize(n, false);
    if (usesInsideTrigger && insideTrigger.GetBitCount() < n)
        insideTrigger.Resize(n, false);
    if (usesTrailHistory)
        trailHistory.Resize(n);
}

// Shrinking drops particles from the end and leaves the bit sets and trail rows as they are. After
// growing, the new entries of most arrays are unset, so the caller has to fill them, for instance
// through fromRecords.
void ParticleStorage::resize(size_t n)
{
    const size_t old = count();
    if (n == old)
        return;
    VisitArrays(*this, false, [n](auto& a) { a.resize_uninitialized(n, true); });
    if (n < old)
        return;
    // Custom data is the exception among the arrays: its new entries start at zero.
    for (int slot = 0; slot < 2; ++slot)
        if (usesCustomData[slot])
            for (ParticleFloatArray& a : customData[slot])
                std::fill(a.data() + old, a.data() + n, 0.0f);
    if (usesLights && hasLight.GetBitCount() < n)
        hasLight.Resize(n, false);
    if (usesInsideTrigger && insideTrigger.GetBitCount() < n)
        insideTrigger.Resize(n, false);
    if (usesTrailHistory)
    {
        if (trailHistory.GetRowCapacity() < n)
            trailHistory.Resize(n);
        // A row may still hold the trail of a particle that used this index before, so the new
        // rows are reset even when no memory was added.
        trailHistory.ResetRows(old, n);
    }
}

void ParticleStorage::enableAxisOfRotation()
{
    usesAxisOfRotation = 1;
    SwitchOn(axisOfRotation[0], capacity(), count(), 0.0f);
    SwitchOn(axisOfRotation[1], capacity(), count(), 1.0f);
    SwitchOn(axisOfRotation[2], capacity(), count(), 0.0f);
}

void ParticleStorage::enableAngularVelocity()
{
    usesAngularVelocity = 1;
    SwitchOn(angularVelocity[2], capacity(), count(), 0.0f);
    // Here and in enable3DRotation the x and y spin arrays are switched on by whichever of the two
    // groups comes second, so the groups may be enabled in either order.
    if (uses3DRotation)
    {
        SwitchOn(angularVelocity[0], capacity(), count(), 0.0f);
        SwitchOn(angularVelocity[1], capacity(), count(), 0.0f);
    }
}

void ParticleStorage::enableCurrentSize()
{
    usesCurrentSize = 1;
    SwitchOn(currentSize[0], capacity(), count(), 0.0f);
    // As with spin, the extra axes follow the 3D group. When 3D size comes later, enable3DSize
    // adds them.
    if (uses3DSize)
    {
        SwitchOn(currentSize[1], capacity(), count(), 0.0f);
        SwitchOn(currentSize[2], capacity(), count(), 0.0f);
    }
}

void ParticleStorage::enable3DRotation()
{
    uses3DRotation = 1;
    SwitchOn(rotation[0], capacity(), count(), 0.0f);
    SwitchOn(rotation[1], capacity(), count(), 0.0f);
    // Only the new axes: the z spin the particles already have stays.
    if (usesAngularVelocity)
    {
        SwitchOn(angularVelocity[0], capacity(), count(), 0.0f);
        SwitchOn(angularVelocity[1], capacity(), count(), 0.0f);
    }
}

// The new axes start as copies of the first one, so particles that were uniform keep their look: a
// size of 2 becomes (2, 2, 2). Zeros would flatten them.
void ParticleStorage::enable3DSize()
{
    uses3DSize = 1;
    for (int axis = 1; axis < 3; ++axis)
    {
        SwitchOnCopy(startSize[axis], startSize[0], capacity(), count());
        if (usesCurrentSize)
            SwitchOnCopy(currentSize[axis], currentSize[0], capacity(), count());
    }
}

void ParticleStorage::enableEmitterVelocity()
{
    usesEmitterVelocity = 1;
    for (ParticleFloatArray& a : emitterVelocity)
        SwitchOn(a, capacity(), count(), 0.0f);
}

void ParticleStorage::enableNoiseSum()
{
    usesNoiseSum = 1;
    for (ParticleFloatArray& a : noiseSum)
        SwitchOn(a, capacity(), count(), 0.0f);
}

void ParticleStorage::enableNoiseImpulse()
{
    usesNoiseImpulse = 1;
    for (ParticleFloatArray& a : noiseImpulse)
        SwitchOn(a, capacity(), count(), 0.0f);
}

void ParticleStorage::enableSpeedModifier()
{
    usesSpeedModifier = 1;
    // The neutral value of a factor is 1, so existing particles keep their speed.
    SwitchOn(speedModifier, capacity(), count(), 1.0f);
}

void ParticleStorage::enableLights()
{
    usesLights = 1;
    // Sized by capacity, not by count, so that particles added within the capacity already have
    // their bit.
    hasLight.Resize(capacity(), false);
    hasLight.ClearAll();
}

void ParticleStorage::enableTrailHistory()
{
    usesTrailHistory = 1;
    trailHistory.Resize(capacity());
    // All rows are reset, also those beyond the present count.
    trailHistory.ResetRows(0, trailHistory.GetRowCapacity());
}

void ParticleStorage::enableRibbonGroup()
{
    usesRibbonGroup = 1;
    SwitchOn(ribbonGroup, capacity(), count(), 0u);
}

// Slot is 0 or 1 and isn't checked. Each slot is a group of its own.
void ParticleStorage::enableCustomData(int slot)
{
    usesCustomData[slot] = 1;
    for (ParticleFloatArray& a : customData[slot])
        SwitchOn(a, capacity(), count(), 0.0f);
}

// Only the accumulators added are zeroed; going from 1 to 2 leaves the first with its values. A
// lower count just stops the arrays beyond it from being visited, and they are zeroed if the count
// rises again. There is room for two.
void ParticleStorage::setEmitAccumulatorCount(int n)
{
    for (int k = emitAccumulatorCount; k < n; ++k)
        SwitchOn(emitAccumulator[k], capacity(), count(), 0.0f);
    emitAccumulatorCount = n;
}

// Setting the present state again changes nothing, so events already gathered survive. Switching
// off discards them, and they will not be sent later.
void ParticleStorage::setSendsCollisionEvents(bool on)
{
    if ((sendsCollisionEvents != 0) == on)
        return;
    sendsCollisionEvents = on ? 1 : 0;
    if (!on)
        collisionEvents.clear();
}

void ParticleStorage::setUsesInsideTrigger(bool on)
{
    if ((usesInsideTrigger != 0) == on)
        return;
    usesInsideTrigger = on ? 1 : 0;
    // Everyone starts as outside. The early return above matters here, since a repeated call would
    // otherwise forget who is inside.
    if (on)
    {
        insideTrigger.Resize(count(), false);
        insideTrigger.ClearAll();
    }
    else
    {
        insideTrigger.Free();
    }
}

// Overwrites dst and leaves src as it was. Removal can thus fill the gap of a dead particle with
// another one and shrink the store afterwards.
void ParticleStorage::copyParticle(size_t dst, size_t src)
{
    const auto copy = [dst, src](auto& a) { a[dst] = a[src]; };
    VisitAlwaysPresentArrays(*this, copy);
    if (HasOptionalArrays(*this))
        VisitOptionalArrays(*this, false, copy);
    if (usesLights)
        hasLight.Set(dst, hasLight.Get(src));
    if (usesTrailHistory)
        trailHistory.CopyRow(dst, src);
}

void ParticleStorage::toRecords(ParticleSystemParticle* records, size_t n, size_t first) const
{
    for (size_t r = 0; r < n; ++r)
    {
        const size_t i = first + r;
        ParticleSystemParticle& out = records[r];
        out.position = Vector3f(position[0][i], position[1][i], position[2][i]);
        out.velocity = Vector3f(velocity[0][i], velocity[1][i], velocity[2][i]);
        out.animatedVelocity = Vector3f(animatedVelocity[0][i], animatedVelocity[1][i], animatedVelocity[2][i]);
        const bool ev = usesEmitterVelocity != 0;
        out.emitterVelocity = Vector3f(ReadOr(emitterVelocity[0], ev, i, 0.0f), ReadOr(emitterVelocity[1], ev, i, 0.0f),
                                       ReadOr(emitterVelocity[2], ev, i, 0.0f));
        const bool axis = usesAxisOfRotation != 0;
        out.axisOfRotation =
            Vector3f(ReadOr(axisOfRotation[0], axis, i, 0.0f), ReadOr(axisOfRotation[1], axis, i, 0.0f),
                     ReadOr(axisOfRotation[2], axis, i, 1.0f));
        const bool r3 = uses3DRotation != 0;
        out.rotation = Vector3f(ReadOr(rotation[0], r3, i, 0.0f), ReadOr(rotation[1], r3, i, 0.0f), rotation[2][i]);
        if (usesAngularVelocity)
            out.angularVelocity = Vector3f(ReadOr(angularVelocity[0], r3, i, 0.0f),
                                           ReadOr(angularVelocity[1], r3, i, 0.0f), angularVelocity[2][i]);
        else
            out.angularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
        const float size = startSize[0][i];
        const bool s3 = uses3DSize != 0;
        out.startSize = Vector3f(size, ReadOr(startSize[1], s3, i, size), ReadOr(startSize[2], s3, i, size));
        out.startColor = color[i];
        out.randomSeed = randomSeed[i];
        // The store keeps the inverse lifetime and the age in percent. An inverse of 0.2 and an
        // age of 40 give a start lifetime of 5 and a remaining lifetime of 3.
        out.startLifetime = 1.0f / invStartLifetime[i];
        out.remainingLifetime = out.startLifetime * (1.0f - 0.01f * agePercent[i]);
        for (int k = 0; k < 2; ++k)
            out.emitAccumulator[k] = k < emitAccumulatorCount ? emitAccumulator[k][i] : 0.0f;
        // The flags tell whether the extra axes are real particle data or were filled in above.
        out.flags = (uses3DRotation ? kParticleHas3DRotation : 0u) | (uses3DSize ? kParticleHas3DSize : 0u);
    }
}

// The reverse of toRecords. It writes by index and does not resize, so the store must already hold
// first + n particles. Record fields of groups that are off are dropped, and no group is switched
// on from here, so a caller that needs one has to enable it before.
void ParticleStorage::fromRecords(const ParticleSystemParticle* records, size_t n, size_t first)
{
    for (size_t r = 0; r < n; ++r)
    {
        const size_t i = first + r;
        const ParticleSystemParticle& in = records[r];
        // Each pointer is indexed from 0 to 2 below, which relies on x, y and z lying next to each
        // other in Vector3f.
        const float* vectors[3] = {&in.position.x, &in.velocity.x, &in.animatedVelocity.x};
        for (int axis = 0; axis < 3; ++axis)
        {
            position[axis][i] = vectors[0][axis];
            velocity[axis][i] = vectors[1][axis];
            animatedVelocity[axis][i] = vectors[2][axis];
        }
        rotation[2][i] = in.rotation.z;
        if (uses3DRotation)
        {
            rotation[0][i] = in.rotation.x;
            rotation[1][i] = in.rotation.y;
        }
        if (usesAngularVelocity)
        {
            angularVelocity[2][i] = in.angularVelocity.z;
            if (uses3DRotation)
            {
                angularVelocity[0][i] = in.angularVelocity.x;
                angularVelocity[1][i] = in.angularVelocity.y;
            }
        }
        if (usesAxisOfRotation)
        {
            axisOfRotation[0][i] = in.axisOfRotation.x;
            axisOfRotation[1][i] = in.axisOfRotation.y;
            axisOfRotation[2][i] = in.axisOfRotation.z;
        }
        if (usesEmitterVelocity)
        {
            emitterVelocity[0][i] = in.emitterVelocity.x;
            emitterVelocity[1][i] = in.emitterVelocity.y;
            emitterVelocity[2][i] = in.emitterVelocity.z;
        }
        startSize[0][i] = in.startSize.x;
        if (uses3DSize)
        {
            startSize[1][i] = in.startSize.y;
            startSize[2][i] = in.startSize.z;
        }
        color[i] = in.startColor;
        randomSeed[i] = in.randomSeed;
        const float s = in.startLifetime;
        const float remaining = in.remainingLifetime;
        // Zero and infinite lifetimes would make the division below NaN, so they start at age 0.
        // Otherwise a start of 5 with 3 remaining gives (5 - 3) / 5 * 100 = 40, and nothing
        // remaining gives the dead age directly.
        if (s == 0.0f || std::isinf(s))
            agePercent[i] = 0.0f;
        else if (remaining <= 0.0f)
            agePercent[i] = kParticleDeadAgePercent;
        else
            agePercent[i] = (s - remaining) / s * 100.0f;
        // An infinite lifetime is stored as 0 and a zero lifetime as infinity; toRecords turns
        // both back by the same division.
        invStartLifetime[i] = 1.0f / s;
        for (int k = 0; k < emitAccumulatorCount; ++k)
            emitAccumulator[k][i] = in.emitAccumulator[k];
        // The record has no trigger state, and the index may have belonged to another particle, so
        // it starts as outside.
        if (usesInsideTrigger)
            insideTrigger.Set(i, false);
    }
}

// Brings the events of one collider together, which sendCollisionMessages needs to notify each
// collider once. Events of the same collider end up in no particular order.
void ParticleStorage::sortCollisionEvents()
{
    std::sort(collisionEvents.begin(), collisionEvents.end(),
              [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b)
              { return a.colliderInstanceID < b.colliderInstanceID; });
}

// Sends one pair of messages per run of equal collider IDs: first to the system's object with the
// collider's object, then the other way round. Sorted events with the IDs 7, 7, 9 give two pairs;
// unsorted as 7, 9, 7 they would give three. Without a game object on the system nothing is sent.
void ParticleStorage::sendCollisionMessages(Vuruz::Component& system)
{
    GameObject* systemObject = system.GetGameObjectPtr();
    if (systemObject == nullptr)
        return;
    bool delivered = false;
    int32_t lastID = 0;
    for (const ParticleCollisionEvent& event : collisionEvents)
    {
        // The flag is needed because lastID starts at 0, which must not pass for a collider
        // already served.
        if (delivered && event.colliderInstanceID == lastID)
            continue;
        // The collider is looked up by ID because it may be gone since the event was stored. The
        // type is tested before the cast, and an event that fails is skipped without ending the
        // loop.
        Object* object = InstanceIDToObject(event.colliderInstanceID);
        if (object == nullptr || !object->IsDerivedFrom(&TypeRecords::Component))
            continue;
        GameObject* colliderObject = static_cast<Vuruz::Component*>(object)->GetGameObjectPtr();
        if (colliderObject == nullptr)
            continue;
        systemObject->SendMessageAny(EngineMessages::OnParticleCollision,
                                     MessageData::FromPointer(&TypeRecords::GameObject, colliderObject));
        colliderObject->SendMessageAny(EngineMessages::OnParticleCollision,
                                       MessageData::FromPointer(&TypeRecords::GameObject, systemObject));
        delivered = true;
        lastID = event.colliderInstanceID;
    }
}

// The ages are capped for all particles once the message returns, at the same dead age that
// fromRecords gives to expired ones.
void ParticleStorage::sendTriggerMessage(Vuruz::Component& system)
{
    system.SendMessageAny(EngineMessages::OnParticleTrigger, MessageData());
    // The callback may have revived particles past their lifetime.
    for (float& age : agePercent)
        age = std::min(age, kParticleDeadAgePercent);
}

// Empties every list but leaves the inside bits alone, so who is inside stays known.
void ParticleStorage::clearTriggerLists()
{
    for (dynamic_array<uint32_t>& list : triggerLists)
        list.clear();
}
