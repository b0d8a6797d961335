/*
 * Tests particles against 2D colliders and applies the inside, outside, enter and exit actions.
 * Update gathers the colliders, packs the particles into blocks of four, sends them to the 2D
 * physics in one query and folds the answers into one flag word per particle. Passes over those
 * words then fill the trigger lists, start trigger sub-emitters through ReportEvent and kill
 * particles. Enter and exit come from comparing the new answers with the marks that insideTrigger
 * kept from an earlier step, so the order of the passes matters.
 */
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include <algorithm>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/IPhysics2D.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/ParticleCollision2D.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"

namespace
{
// The first 2D collider of the referenced component's game object; the reference only finds the
// object. Objects not in memory count as absent: the step runs in a job and never loads.
Vuruz::Component* FindCollider2D(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObjectMap::find(instanceID);
    if (object == nullptr || !object->GetType()->IsDerivedFrom(&TypeRecords::Component))
        return nullptr;
    GameObject* gameObject = static_cast<Vuruz::Component*>(object)->GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    for (size_t c = 0; c < gameObject->GetComponentCount(); ++c)
    {
        Vuruz::Component& component = gameObject->GetComponentAtIndex(c);
        // Matches derived collider classes too, and the first in component order wins; further
        // colliders on the same object are not tested.
        if (component.GetType()->IsDerivedFrom(&TypeRecords::Collider2D))
            return &component;
    }
    return nullptr;
}

// Only sets the age to its end. The particle keeps its slot, so the indices gathered in this step
// stay valid for later passes.
void Kill(ParticleStorage& particles, uint32_t index)
{
    particles.agePercent[index] = 100.0f;
}
} // namespace

TriggerModule::TriggerModule(MemLabelId)
{
    ResetToDefaults();
}

void TriggerModule::ResetToDefaults()
{
    enabled = false;
    inside = kTriggerKill;
    outside = kTriggerIgnore;
    enter = kTriggerIgnore;
    exit = kTriggerIgnore;
    radiusScale = 1.0f;
}

// Appends the particle to the list, if one is given, and starts every trigger sub-emitter at it.
// Kills pass null, as they fire sub-emitters without being listed.
void TriggerModule::ReportEvent(dynamic_array<uint32_t>* list, uint32_t index, ParticleSystemUpdateData& data,
                                ParticleStorage& particles)
{
    if (list != nullptr)
        list->push_back(index);
    const size_t count = data.subEmitterTypeCounts[kSubEmitterTrigger];
    if (count == 0)
        return;
    // The age is held to 0..1 because it can pass 100 percent. After Kill it is exactly 1, so with
    // an inverse lifetime of 0.5 the sub-emitter sees an age of 2 seconds.
    const float n = std::min(std::max(particles.agePercent[index] * 0.01f, 0.0f), 1.0f);
    const float age = n / particles.invStartLifetime[index];
    for (size_t k = 0; k < count; ++k)
    {
        ParticleSystemEmissionState emission;
        MakeTriggerEmissionState(data, particles.randomSeed[index], emission);
        TriggerSubEmitter(emission, data, particles, kSubEmitterTrigger, k, index, 0.0f, age, n, n, 0.0f);
    }
}

void TriggerModule::Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t begin, size_t end,
                           const float steps[4]) const
{
    dynamic_array<uint32_t>* lists = particles.triggerLists;
    // Emptied before the early return, so a module set to ignore everything does not leave the
    // previous entries of these two lists behind.
    lists[kParticleTriggerInside].resize_uninitialized(0);
    lists[kParticleTriggerOutside].resize_uninitialized(0);
    end = std::min(end, particles.count());
    if (begin >= end || (inside == kTriggerIgnore && outside == kTriggerIgnore && enter == kTriggerIgnore &&
                         exit == kTriggerIgnore))
        return;
    // Marks are needed only to tell a change from a state. Killing on enter does without them: a
    // particle found inside is killed whether or not it has just arrived.
    const bool marks = enter == kTriggerCallback || exit != kTriggerIgnore;
    particles.setUsesInsideTrigger(marks);
    // New bits start as false, so a particle not seen before counts as having been outside and can
    // enter on its first test.
    if (marks && particles.insideTrigger.GetBitCount() < end)
        particles.insideTrigger.Resize(particles.count(), false);
    ParticleSystemBitset& insideMarks = particles.insideTrigger;

    // Collider2D derives from Behaviour alone, so its component pointer is its own address.
    Collider2D* colliders2D[kCollisionShapeCount];
    int count2D = 0;
    // Shapes without a 2D collider are skipped and the rest packed to the front, so the first
    // count2D elements are the valid ones.
    for (const auto& shape : collisionShapes)
        if (Vuruz::Component* collider = FindCollider2D(shape.GetInstanceID()))
            colliders2D[count2D++] = reinterpret_cast<Collider2D*>(collider);
    IPhysics2D* physics2D = count2D > 0 ? GetIPhysics2D() : nullptr;

    if (physics2D == nullptr)
    {
        // Nothing to be inside any more: particles marked inside have left.
        if (marks)
        {
            for (uint32_t j = 0; j < end; ++j)
            {
                if (!insideMarks.Get(j))
                    continue;
                if (exit == kTriggerCallback)
                    lists[kParticleTriggerExit].push_back(j);
                else if (exit == kTriggerKill)
                    Kill(particles, j);
            }
            // Cleared after the loop has read them, so the same exit is not handled again in the
            // next step.
            if (insideMarks.GetWordCount() > 0)
                insideMarks.ClearAll();
        }
        return;
    }

    const size_t range = end - begin;
    // Rounded up to whole blocks: 5 particles take 2 blocks, the second with one real lane and
    // three of padding.
    const size_t groups = (range + 3) / 4;
    dynamic_array<ParticleInsideBlock2D> query(kMemTempAlloc);
    query.resize_uninitialized(groups);
    const ParticleFloatArray* size = particles.usesCurrentSize ? particles.currentSize : particles.startSize;
    const bool perAxis = particles.uses3DSize != 0;
    const bool toWorld = data.readOnlyState->moveWithTransform != kSimulationSpaceWorld;
    const Matrix4x4f& localToWorld = data.state->localToWorld;
    for (size_t g = 0; g < groups; ++g)
    {
        ParticleInsideBlock2D& record = query[g];
        ParticleBlock2D& block = record.particles;
        for (int l = 0; l < 4; ++l)
        {
            record.result[l] = 0;
            const size_t i = begin + g * 4 + l;
            // Lanes past the range repeat lane 0 under an index no particle has: the count of the
            // range, not of the store, decides which lanes are padding.
            if (i >= end)
            {
                block.index[l] = int32_t(end);
                block.startX[l] = block.startX[0];
                block.startY[l] = block.startY[0];
                block.startZ[l] = block.startZ[0];
                block.endX[l] = block.endX[0];
                block.endY[l] = block.endY[0];
                block.endZ[l] = block.endZ[0];
                block.radius[l] = block.radius[0];
                continue;
            }
            Vector3f position(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
            const float dt = steps[l];
            // The earlier position is not stored, so it is rebuilt by going back one step along
            // the total velocity. Each lane has its own step length.
            Vector3f previous(position.x - (particles.velocity[0][i] + particles.animatedVelocity[0][i]) * dt,
                              position.y - (particles.velocity[1][i] + particles.animatedVelocity[1][i]) * dt,
                              position.z - (particles.velocity[2][i] + particles.animatedVelocity[2][i]) * dt);
            // Both ends go through the same matrix, since the colliders are tested in world space;
            // the radius is not transformed.
            if (toWorld)
            {
                position = localToWorld.MultiplyPoint3(position);
                previous = localToWorld.MultiplyPoint3(previous);
            }
            float s = size[0][i];
            if (perAxis)
                s = std::max(s, std::max(size[1][i], size[2][i]));
            block.index[l] = int32_t(i);
            // The physics tests the start point and the segment to the second point.
            block.startX[l] = previous.x;
            block.startY[l] = previous.y;
            block.startZ[l] = previous.z;
            block.endX[l] = position.x;
            block.endY[l] = position.y;
            block.endZ[l] = position.z;
            // Size is a diameter, hence the half: size 2 with a radiusScale of 1 gives radius 1.
            // With sizes per axis the largest one counts.
            block.radius[l] = 0.5f * radiusScale * s;
        }
    }
    physics2D->TestParticlesInsideColliders(query, colliders2D, count2D);

    // One word per real particle: index times two plus the inside bit.
    dynamic_array<uint32_t> flags(kMemTempAlloc);
    flags.resize_uninitialized(range);
    // Stopping at range leaves out the padding lanes, so their repeated results never reach a
    // pass.
    for (size_t k = 0; k < range; ++k)
    {
        const ParticleInsideBlock2D& record = query[k / 4];
        // Particle 6 found inside becomes 6 * 2 + 1 = 13; shifting right by one gives back 6 and
        // the low bit the answer.
        flags[k] = uint32_t(record.particles.index[k % 4]) * 2u + (record.result[k % 4] & 1u);
    }

    // Runs act on the particles that pass test. It reads the saved flags, not the particles, so a
    // kill in one pass does not change the inside answer in the next.
    auto each = [&](auto test, auto act) {
        for (const uint32_t flag : flags)
            if (test(flag >> 1, (flag & 1u) != 0))
                act(flag >> 1);
    };
    auto isInside = [](uint32_t, bool in) { return in; };
    auto isOutside = [](uint32_t, bool in) { return !in; };
    // The mark holds the earlier answer and the flag the new one; a difference between them is an
    // enter or an exit.
    auto entering = [&](uint32_t j, bool in) { return in && !insideMarks.Get(j); };
    auto leaving = [&](uint32_t j, bool in) { return !in && insideMarks.Get(j); };
    // list is captured by value because the returned function outlives the parameter; a reference
    // to it would dangle.
    auto report = [&](int list) { return [&, list](uint32_t j) { ReportEvent(&lists[list], j, data, particles); }; };
    auto killAndReport = [&](uint32_t j) {
        Kill(particles, j);
        ReportEvent(nullptr, j, data, particles);
    };

    // The callback passes come before any kill, so their sub-emitters start with the particle's
    // real age instead of the full lifetime that Kill sets.
    if (inside == kTriggerCallback)
        each(isInside, report(kParticleTriggerInside));
    if (outside == kTriggerCallback)
        each(isOutside, report(kParticleTriggerOutside));
    if (enter == kTriggerCallback)
        each(entering, report(kParticleTriggerEnter));
    if (exit == kTriggerCallback)
        each(leaving, report(kParticleTriggerExit));
    if (exit == kTriggerKill)
        each(leaving, killAndReport);
    // Must follow every enter and exit pass: once the marks hold the new answers, entering and
    // leaving find no difference. The passes below test only the flags.
    if (marks)
        for (const uint32_t flag : flags)
            insideMarks.Set(flag >> 1, (flag & 1u) != 0);
    // One pass serves both settings, so a particle that both is inside and has just entered is
    // killed and reported once here.
    if (inside == kTriggerKill || enter == kTriggerKill)
        each(isInside, killAndReport);
    if (outside == kTriggerKill)
        each(isOutside, killAndReport);
}
