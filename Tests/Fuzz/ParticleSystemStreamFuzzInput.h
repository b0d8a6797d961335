#pragma once
// One input read as the stored body of a particle system, shared by the fuzzer and the regular tests
// that keep inputs it found. The first byte picks the read (its low bit: binary or converting) and
// the bytes (its second bit: the rest of the input as it is, or a data-tool system with non-default
// settings and a box shape, with the (offset, value) byte pairs after it written over it). Converting
// reads use the stored tree of that system.
#include <cstdint>
#include <vector>
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemReadOnlyState.h"
#include "Tests/Fuzz/PatchedBytes.h"
#include "Tests/Runtime/Serialize/ObjectRoundTripSupport.h"

// Through the class's own record, which also links the class in.
inline ParticleSystem& NewFuzzParticleSystem()
{
    const Vuruz::Type* type = ParticleSystem::GetStaticType();
    Object* object = Produce(type, type, 0, kMemBaseObject, kCreateObjectDefault);
    return *static_cast<ParticleSystem*>(object);
}

// Made once the type system is up.
inline const ObjectBody& ParticleSystemStreamFuzzBase()
{
    static const ObjectBody body = []
    {
        ParticleSystem& system = NewFuzzParticleSystem();
        ParticleSystemReadOnlyState& s = system.GetReadOnlyState();
        s.lengthInSec = 3.0f;
        s.looping = false;
        s.autoRandomSeed = false;
        s.randomSeed = 99;
        s.startDelay.Reset(kMinMaxCurveTwoScalars, 0.5f);
        system.GetModules().shape.type = kShapeBox;
        system.GetModules().noise.SetEnabled(true);
        ObjectBody made = MakeObjectBody(system);
        DeleteObject(&system);
        return made;
    }();
    return body;
}

// The stored body an input stands for; empty for an input too short to pick one.
inline std::vector<uint8_t> ParticleSystemStreamFuzzBody(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes;
    if (size < 1)
        return bytes;
    if ((data[0] & 2) == 0)
        bytes.assign(data + 1, data + size);
    else
    {
        bytes = ParticleSystemStreamFuzzBase().bytes;
        PatchBytes(bytes, data, size, 1);
    }
    return bytes;
}

inline void ReadParticleSystemStreamFuzzBody(ParticleSystem& system, const std::vector<uint8_t>& bytes, bool converting)
{
    StoredBytes stored(bytes);
    if (converting)
        stored.ReadConverting(system, *ParticleSystemStreamFuzzBase().tree);
    else
        stored.ReadBinary(system);
    system.CheckConsistency();
}
