/*
 * Tests how the particle system wrappers turn script-level arguments into the structures and flags
 * the engine receives. The fixture makes a fresh system object and points six internal-call slots
 * at recording functions. Each of those first requires a live receiver and then copies what it was
 * given into the shared s_Recorded, which SetUp resets. The tests compare that record with
 * structures built by hand, often byte by byte, so that fields the script did not set are covered
 * as well.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tests/VuruzEngine/CoreModule/CoreModuleTestRuntime.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"
#include "Tests/VuruzEngine/SmallModules/RecordedEngineObject.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystem.h"
#include "VuruzEngine/ParticleSystemModule/ParticleSystemRenderer.h"

namespace
{
// The particle system has no engine side yet: these record under the real internal-call rows and
// refuse a destroyed receiver as the engine will.
struct Recorded
{
    ScriptingObject* receiver = nullptr;
    VuruzEngine_ParticleSystem_MinMaxGradient gradient = {};
    VuruzEngine_ParticleSystem_Particle particle = {};
    VuruzEngine_ParticleSystem_EmitParams emitParams = {};
    int32_t count = -1;
    // Starts at -1, so the 0 or 1 a test expects must have been written by a call.
    ScriptingBool withChildren = -1;
    // Kept to compare with the address of the caller's variable. It must not be dereferenced after
    // the call, since it may point to a temporary that is gone; the contents are in the copies
    // above.
    const void* passedAddress = nullptr;
} s_Recorded;

void RecordSetStartColor(ScriptingObject* system, void* gradient)
{
    RequireLiveReceiver(system);
    s_Recorded.receiver = system;
    std::memcpy(&s_Recorded.gradient, gradient, sizeof(s_Recorded.gradient));
}

void RecordPlay(ScriptingObject* self, ScriptingBool withChildren)
{
    RequireLiveReceiver(self);
    s_Recorded.receiver = self;
    s_Recorded.withChildren = withChildren;
}

void RecordEmitOld(ScriptingObject* self, void* particle)
{
    RequireLiveReceiver(self);
    s_Recorded.receiver = self;
    s_Recorded.passedAddress = particle;
    std::memcpy(&s_Recorded.particle, particle, sizeof(s_Recorded.particle));
}

// Keeps both the address and the contents: the address shows whether the wrapper passed a copy,
// the contents whether that copy is complete.
void RecordEmitInjected(ScriptingObject* self, void* emitParams, int32_t count)
{
    RequireLiveReceiver(self);
    s_Recorded.passedAddress = emitParams;
    std::memcpy(&s_Recorded.emitParams, emitParams, sizeof(s_Recorded.emitParams));
    s_Recorded.count = count;
}

void RecordEmitInternal(ScriptingObject* self, int32_t count)
{
    RequireLiveReceiver(self);
    s_Recorded.count = count;
}

int32_t RecordMeshCount(ScriptingObject* self)
{
    RequireLiveReceiver(self);
    return 3;
}

class ParticleSystemApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureCoreModuleTestRuntime());
        s_Recorded = Recorded();
        m_System = NewRecordedEngineObject<VuruzEngine_ParticleSystem>(VO2ROD_CLASS(VuruzEngine_ParticleSystem));
    }

    VuruzEngine_ParticleSystem* m_System = nullptr;
    ScopedInternalCallSlot<Binding::ParticleSystem_MainModule_SetStartColor> m_SetStartColor{&RecordSetStartColor};
    ScopedInternalCallSlot<Binding::ParticleSystem_Play> m_Play{&RecordPlay};
    ScopedInternalCallSlot<Binding::ParticleSystem_Internal_EmitOld> m_EmitOld{&RecordEmitOld};
    ScopedInternalCallSlot<Binding::ParticleSystem_Emit_Injected> m_EmitInjected{&RecordEmitInjected};
    ScopedInternalCallSlot<Binding::ParticleSystem_Emit_Internal> m_EmitInternal{&RecordEmitInternal};
    ScopedInternalCallSlot<Binding::ParticleSystemRenderer_Internal_GetMeshCount> m_MeshCount{&RecordMeshCount};
};

// Exact comparison is right here, because the colours are passed along and not computed.
bool SameColor(const VuruzEngine_Color& a, const VuruzEngine_Color& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(ParticleSystemApiTest, TheOldStartColorSendsAConstantGradientFromBlackToTheColor)
{
    const VuruzEngine_Color red = {1.0f, 0.0f, 0.0f, 1.0f};
    ParticleSystem_set_startColor(m_System, red);
    EXPECT_EQ(reinterpret_cast<ScriptingObject*>(m_System), s_Recorded.receiver);
    // The single colour travels in m_ColorMax. The other fields must hold fixed values too: mode
    // 0, no gradient objects, and opaque black as the minimum.
    EXPECT_EQ(0, s_Recorded.gradient.m_Mode);
    EXPECT_EQ(nullptr, s_Recorded.gradient.m_GradientMin);
    EXPECT_EQ(nullptr, s_Recorded.gradient.m_GradientMax);
    EXPECT_TRUE(SameColor(VuruzEngine_Color{0.0f, 0.0f, 0.0f, 1.0f}, s_Recorded.gradient.m_ColorMin));
    EXPECT_TRUE(SameColor(red, s_Recorded.gradient.m_ColorMax));

    // The module's setter sends its own system and the value unchanged.
    VuruzEngine_ParticleSystem_MinMaxGradient gradient = MinMaxGradient_op_Implicit({0.0f, 0.5f, 1.0f, 0.25f});
    // Makes the minimum differ from the black the conversion would give, so a setter that rebuilt
    // the gradient from its colour would fail the byte comparison.
    gradient.m_ColorMin = {0.1f, 0.2f, 0.3f, 0.4f};
    VuruzEngine_ParticleSystem_MainModule main = ParticleSystem_get_main(m_System);
    MainModule_set_startColor(&main, gradient);
    EXPECT_EQ(0, std::memcmp(&gradient, &s_Recorded.gradient, sizeof(gradient)));
}

TEST_F(ParticleSystemApiTest, TheLooseEmitSendsARestingParticleWithSeedFive)
{
    const VuruzEngine_Color32 color = {10, 20, 30, 40};
    // One size value fills the axes of the start size, so 0.5 is expected in x and z. The lifetime
    // of 4 goes into both the remaining and the starting lifetime, since the particle is new.
    ParticleSystem_Emit(m_System, {1.0f, 2.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 0.5f, 4.0f, color);
    const VuruzEngine_ParticleSystem_Particle& p = s_Recorded.particle;
    EXPECT_EQ(5u, p.m_RandomSeed);
    EXPECT_EQ(kParticleFlagUses3DRotation, p.m_Flags);
    EXPECT_EQ(3.0f, p.m_Position.z);
    EXPECT_EQ(-1.0f, p.m_Velocity.y);
    EXPECT_EQ(0.5f, p.m_StartSize.x);
    EXPECT_EQ(0.5f, p.m_StartSize.z);
    EXPECT_EQ(4.0f, p.m_Lifetime);
    EXPECT_EQ(4.0f, p.m_StartLifetime);
    EXPECT_EQ(0, std::memcmp(&color, &p.m_StartColor, sizeof(color)));
    // Everything the script did not give, the engine's own fields included, is zero.
    VuruzEngine_ParticleSystem_Particle expected = {};
    // Fields the script supplied are taken from the recorded particle, as the checks above deal
    // with them. The byte comparison is then about the rest, where a stray nonzero value in any
    // other field would show up.
    expected.m_Position = p.m_Position;
    expected.m_Velocity = p.m_Velocity;
    expected.m_StartSize = p.m_StartSize;
    expected.m_StartColor = p.m_StartColor;
    expected.m_RandomSeed = 5;
    expected.m_Lifetime = expected.m_StartLifetime = 4.0f;
    expected.m_Flags = kParticleFlagUses3DRotation;
    EXPECT_EQ(0, std::memcmp(&expected, &p, sizeof(p)));
}

TEST_F(ParticleSystemApiTest, ParticleRotationSettersTakeDegrees)
{
    VuruzEngine_ParticleSystem_Particle particle = {};
    // Angles are given in degrees and stored in radians: 180 becomes pi, 90 becomes half of pi,
    // and 360 degrees per second becomes two pi.
    Particle_set_rotation3D(&particle, {180.0f, 90.0f, 0.0f});
    Particle_set_angularVelocity3D(&particle, {0.0f, 0.0f, 360.0f});
    EXPECT_FLOAT_EQ(3.14159265f, particle.m_Rotation.x);
    EXPECT_FLOAT_EQ(1.57079633f, particle.m_Rotation.y);
    EXPECT_FLOAT_EQ(6.2831853f, particle.m_AngularVelocity.z);
    // The flags started at zero, so after both setters the 3D rotation flag must be the one thing
    // set.
    EXPECT_EQ(kParticleFlagUses3DRotation, particle.m_Flags);
}

TEST_F(ParticleSystemApiTest, EmitFormsPassCopiesAndPlayDefaultsToTheChildren)
{
    VuruzEngine_ParticleSystem_EmitParams emitParams = {};
    emitParams.m_Particle.m_RandomSeed = 77;
    emitParams.m_RandomSeedSet = true;
    ParticleSystem_Emit(m_System, emitParams, 12);
    // The wrapper must hand the engine its own copy, so that nothing the engine writes there can
    // change the caller's parameters. The bytes still have to match.
    EXPECT_NE(static_cast<const void*>(&emitParams), s_Recorded.passedAddress);
    EXPECT_EQ(0, std::memcmp(&emitParams, &s_Recorded.emitParams, sizeof(emitParams)));
    EXPECT_EQ(12, s_Recorded.count);
    // The form with just a count takes another route, through Emit_Internal, and so carries no
    // parameter structure.
    ParticleSystem_Emit(m_System, 7);
    EXPECT_EQ(7, s_Recorded.count);

    // Leaving the argument out must arrive as 1, children included; passing false must arrive as
    // 0.
    ParticleSystem_Play(m_System);
    EXPECT_EQ(1, s_Recorded.withChildren);
    ParticleSystem_Play(m_System, false);
    EXPECT_EQ(0, s_Recorded.withChildren);

    auto* renderer =
        NewRecordedEngineObject<VuruzEngine_ParticleSystemRenderer>(VO2ROD_CLASS(VuruzEngine_ParticleSystemRenderer));
    // The 3 is the fixed answer of RecordMeshCount, so the getter is shown to return the engine's
    // number as it is.
    EXPECT_EQ(3, ParticleSystemRenderer_get_meshCount(renderer));
}

TEST_F(ParticleSystemApiTest, ADestroyedSystemIsRefusedByTheEngineSideNotTheWrapper)
{
    // The last argument makes the object one that counts as destroyed: the managed object still
    // exists, but RequireLiveReceiver refuses it.
    auto* destroyed =
        NewRecordedEngineObject<VuruzEngine_ParticleSystem>(VO2ROD_CLASS(VuruzEngine_ParticleSystem), true);
    EXPECT_EQ("System.NullReferenceException", RaisedBy([&] { ParticleSystem_Play(destroyed); }).klass);
    EXPECT_EQ("System.NullReferenceException",
              RaisedBy([&] { ParticleSystem_set_startColor(destroyed, {1.0f, 1.0f, 1.0f, 1.0f}); }).klass);
}
} // namespace
