/*
 * Turns the sub-emitter list into live systems and runs the ones that fire at birth.
 * GetSubEmitterSystems resolves, sorts and de-duplicates the entries into flat arrays with a count
 * per type. Update takes the birth systems already gathered in the update data, works out which
 * stretch of the child's emission this step covers for a parent particle, and hands it to
 * TriggerSubEmitter. The fraction of a particle left over between steps is kept in the parent's
 * accumulators where there is one. ConvertSixSubEmitterReferences fills the same list from the
 * older fixed fields.
 */
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ParticleSystem/Modules/SubModuleTransfer.h"
#include "Runtime/ParticleSystem/ParticleScratchArray.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleStorage.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateData.h"
#include "Runtime/ParticleSystem/ParticleSystemUpdateStages.h"

namespace
{
// An id may name no object or one of another class, so the type is tested before the cast; both
// cases give null.
ParticleSystem* ResolveSystem(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(ParticleSystem::GetStaticType())
               ? static_cast<ParticleSystem*>(object)
               : nullptr;
}

// The start-delay pick of a parent particle, stable over its life.
float StartDelayRandom(uint32_t particleSeed)
{
    // Unsigned arithmetic wraps, so any seed is valid. The result depends on the seed alone, which
    // lets Update compute the same delay again without storing it.
    const uint32_t u = particleSeed + 0x34BFA39Au;
    const uint32_t e = u * 0x6AB51B9Du + 0x714ACB3Fu;
    const uint32_t q = u ^ (u << 11);
    return RandomUnitFromWord(e ^ (e >> 19) ^ q ^ (q >> 8));
}

// Keeps the resolved system beside its entry so that sorting and output need no second lookup. The
// entry points into subEmitters, which must not change while these records are in use.
struct LiveEntry
{
    const SubEmitterData* entry;
    ParticleSystem* system;
};
} // namespace

SubModule::SubModule(MemLabelId label) : subEmitters(label)
{
    ResetToDefaults();
}

void SubModule::ResetToDefaults()
{
    enabled = false;
    subEmitters.clear();
}

size_t SubModule::GetSubEmittersCount() const
{
    // Only a list of one is resolved; longer lists count their dead entries too. The result is
    // therefore an upper bound for the arrays that GetSubEmitterSystems fills, not the number of
    // live systems.
    if (subEmitters.size() == 1 && ResolveSystem(subEmitters[0].emitter) == nullptr)
        return 0;
    return subEmitters.size();
}

size_t SubModule::GetSubEmitterSystems(ParticleSystem** systems, int32_t* properties, float* probabilities,
                                       size_t counts[kTypeCount]) const
{
    // Cleared before the early return, so the caller can read the counts even when the module is
    // off.
    std::fill(counts, counts + kTypeCount, size_t(0));
    if (!enabled || subEmitters.empty())
        return 0;
    ParticleScratchArray<LiveEntry, 2000> live(subEmitters.size());
    size_t liveCount = 0;
    for (const SubEmitterData& entry : subEmitters)
    {
        ParticleSystem* system = ResolveSystem(entry.emitter);
        GameObject* owner = system != nullptr ? system->GetGameObjectPtr() : nullptr;
        if (owner != nullptr && owner->IsSelfActive())
            live[liveCount++] = LiveEntry{&entry, system};
    }
    // Sorting by type and then id makes each type one contiguous run and puts duplicates side by
    // side. Entries (birth, 7), (death, 3), (birth, 7), (birth, 5) come out as birth 5, birth 7,
    // death 3, with counts 2, 0, 1, 0, 0.
    std::sort(live.data(), live.data() + liveCount, [](const LiveEntry& a, const LiveEntry& b) {
        return a.entry->type != b.entry->type ? a.entry->type < b.entry->type : a.entry->emitter < b.entry->emitter;
    });
    // Types outside 0..4 only come from memory set by hand; they are left out like dead entries.
    size_t j = 0;
    // The last entry written, not the last one visited; after the sort, comparing with it alone
    // finds every duplicate.
    const LiveEntry* previous = nullptr;
    for (size_t k = 0; k < liveCount; ++k)
    {
        const LiveEntry& current = live[k];
        const int32_t type = current.entry->type;
        if (type < 0 || type >= kTypeCount)
            continue;
        if (previous != nullptr && previous->entry->type == type && previous->entry->emitter == current.entry->emitter)
            continue;
        if (properties != nullptr)
            properties[j] = current.entry->properties;
        if (probabilities != nullptr)
            probabilities[j] = current.entry->emitProbability;
        systems[j] = current.system;
        ++counts[type];
        ++j;
        previous = &current;
    }
    return j;
}

void SubModule::Update(ParticleSystemUpdateData& data, ParticleStorage& particles, size_t begin, size_t end,
                       const float dt[4]) const
{
    // The range is cut to the particles that exist, so a caller may pass a larger end.
    end = std::min(end, particles.count());
    const size_t births = data.subEmitterTypeCounts[kSubEmitterBirth];
    for (size_t i = 0; i < births; ++i)
    {
        const ParticleSystem* child = data.subEmitterTypeStarts[kSubEmitterBirth][i].system;
        if (child == nullptr)
            continue;
        const ParticleSystemReadOnlyState& settings = child->GetReadOnlyState();
        // A looping child has no end to its emission window; the largest float makes the duration
        // test below pass for any ordinary age.
        const float duration = settings.looping ? std::numeric_limits<float>::max() : settings.lengthInSec;
        const ParticleSystemEmissionData& rates = child->GetModules().emission.m_Data;
        const float perSecond = rates.rateOverTime.GetScalar();
        const float perUnit = rates.rateOverDistance.GetScalar();
        for (size_t group = begin; group < end; group += 4)
        {
            float t[4], s[4];
            bool active[4];
            bool any = false;
            // The last group may hold fewer than four particles; lanes beyond it are neither
            // filled nor read.
            const size_t lanes = std::min<size_t>(end - group, 4);
            for (size_t l = 0; l < lanes; ++l)
            {
                const size_t k = group + l;
                const float inverse = particles.invStartLifetime[k];
                const float delay = settings.startDelay.Evaluate(0.0f, StartDelayRandom(particles.randomSeed[k]));
                // t is the time since the delay as a fraction of the parent's life, s the same in
                // seconds. At 50 percent of a 2 second life (inverse 0.5) with a 0.5 second delay,
                // t = 0.5 - 0.25 = 0.25 and s = 0.5.
                t[l] = particles.agePercent[k] * 0.01f - inverse * delay;
                s[l] = t[l] / inverse;
                // A lane emits once the delay is over and while the child's duration lasts. A NaN
                // t fails the first comparison and leaves the lane inactive.
                active[l] = t[l] >= 0.0f && !(s[l] >= duration) && !(t[l] >= 1.0f);
                any |= active[l];
            }
            if (!any)
                continue;
            for (size_t l = 0; l < lanes; ++l)
            {
                if (!active[l])
                    continue;
                const size_t k = group + l;
                const float inverse = particles.invStartLifetime[k];
                const float delay = settings.startDelay.Evaluate(0.0f, StartDelayRandom(particles.randomSeed[k]));
                // The same two times at the start of the step: dt seconds are dt * inverse * 100
                // percent of life. In the example above a step of 0.1 gives t0 = 0.45 - 0.25 = 0.2
                // and s0 = 0.4. Both can be negative in the step where the delay runs out.
                const float t0 = (particles.agePercent[k] + inverse * (dt[l] * -100.0f)) * 0.01f - inverse * delay;
                const float s0 = t0 / inverse;
                ParticleSystemEmissionState emission;
                MakeTriggerEmissionState(data, particles.randomSeed[k], emission);
                if (i < 2)
                    emission.fractionalCarry = particles.emitAccumulator[i][k];
                else
                {
                    // Only two accumulators are kept; later birth sub-emitters derive the fraction.
                    const float vx = particles.velocity[0][k] + particles.animatedVelocity[0][k];
                    const float vy = particles.velocity[1][k] + particles.animatedVelocity[1][k];
                    const float vz = particles.velocity[2][k] + particles.animatedVelocity[2][k];
                    const float square = vx * vx + vy * vy + vz * vz;
                    const float speed = square > 0.0f ? std::sqrt(square) : 0.0f;
                    // The fraction is that of the total emitted so far at the present speed: 0.5
                    // seconds at 7 per second gives 3.5, so 0.5 is carried.
                    const float n = s[l] * (perSecond + speed * perUnit);
                    emission.fractionalCarry = n - std::floor(n);
                }
                TriggerSubEmitter(emission, data, particles, kSubEmitterBirth, i, k, s0, s[l], t0, t[l], duration);
                // Stored only after the trigger call, which may change the carry; the next step
                // starts from this value.
                if (i < 2)
                    particles.emitAccumulator[i][k] = emission.fractionalCarry;
            }
        }
    }
}

namespace particle_module_transfer
{
// Anything already in the list is dropped. Each reference that is set becomes one entry with
// default properties and probability.
void ConvertSixSubEmitterReferences(dynamic_array<SubEmitterData>& entries, ConvertingReadTransfer& transfer)
{
    static const char* const kNames[6] = {"subEmitterBirth",     "subEmitterBirth1", "subEmitterCollision",
                                          "subEmitterCollision1", "subEmitterDeath",  "subEmitterDeath1"};
    entries.clear();
    for (int k = 0; k < 6; ++k)
    {
        PPtr<ParticleSystem> system;
        transfer.Transfer(system, kNames[k]);
        if (system.IsNull())
            continue;
        SubEmitterData entry;
        entry.emitter = system.GetInstanceID();
        // The names come in pairs per type, so halving the index gives birth 0, collision 1 and
        // death 2; index 3, for example, is a collision.
        entry.type = k / 2;
        entries.push_back(entry);
    }
    // The list is left with one default entry rather than none; GetSubEmittersCount has a case for
    // a single entry that names no system.
    if (entries.empty())
        entries.push_back(SubEmitterData());
}
} // namespace particle_module_transfer
