/*
 * Calls the internal-call functions behind the particle system's script API directly and checks
 * the native state they leave. A test holds the same component in two ways: the scripting wrapper
 * from Wrap goes into the call, and the native reference from NewSystem serves the expectations.
 * Null wrappers stand for module structs that no system handed out, and RaisedBy turns the managed
 * exception into values to compare. The last test uses no binding: it sets curves natively and
 * writes the system out.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Math/ColorRGBAf.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Mono/BehaviourTestFixture.h"
#include "Tests/Runtime/Scripting/RaisedException.h"
#include "Tools/DataTool/SerializedFileWriter.h"

namespace
{
// The managed MinMaxGradient as a script passes it.
struct ManagedGradientValue
{
    // Mode 0 takes colorMax alone, mode 2 takes both colours and mode 1 takes the gradients.
    int32_t mode;
    ScriptingObjectPtr gradientMin;
    ScriptingObjectPtr gradientMax;
    ColorRGBAf colorMin;
    ColorRGBAf colorMax;
};

class ParticleSystemBindingsTest : public BehaviourFixture
{
protected:
    ParticleSystem& NewSystem(const char* name)
    {
        GameObject& gameObject = NewGameObject(name);
        AddComponent(gameObject, &TypeRecords::ParticleSystem, nullptr, nullptr);
        return *gameObject.QueryComponent<ParticleSystem>();
    }
    static ScriptingObjectPtr Wrap(Object& object) { return GetOrCreateScriptingWrapper(&object); }
};
} // namespace

TEST_F(ParticleSystemBindingsTest, AModuleStructMadeByAScriptIsRefusedBeforeAnythingChanges)
{
    // The gradient value itself is well formed, so the exception can come from nothing but the
    // null module.
    ManagedGradientValue value = {0, nullptr, nullptr, ColorRGBAf(0, 0, 0, 1), ColorRGBAf(1, 0, 0, 1)};
    const RaisedException raised =
        RaisedBy([&] { InternalCalls::ParticleSystem_MainModule_SetStartColor(nullptr, &value); });
    EXPECT_EQ("System.NullReferenceException", raised.klass);
    EXPECT_EQ("Do not create your own module instances, get them from a ParticleSystem instance", raised.message);
}

TEST_F(ParticleSystemBindingsTest, TheStartColourTakesTheColoursOrGradientsOfItsMode)
{
    ParticleSystem& system = NewSystem("Sparks");
    MinMaxGradient& start = system.GetModules().initial.startColor;
    // Grey marks the minimum colour: mode 0 must leave it alone although the call passes green in
    // colorMin.
    start.minColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1);
    // Cleared first, so that finding it true later proves that the setter raised it.
    system.GetState().proceduralDisabled = false;

    ManagedGradientValue value = {0, nullptr, nullptr, ColorRGBAf(0, 1, 0, 1), ColorRGBAf(1, 0, 0, 1)};
    InternalCalls::ParticleSystem_MainModule_SetStartColor(Wrap(system), &value);
    EXPECT_EQ(0, start.GetMode());
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), start.maxColor);
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 1), start.minColor);
    EXPECT_TRUE(system.GetState().proceduralDisabled);

    // With nothing but the mode changed, the same struct now delivers its green colorMin.
    value.mode = 2;
    InternalCalls::ParticleSystem_MainModule_SetStartColor(Wrap(system), &value);
    EXPECT_EQ(ColorRGBAf(0, 1, 0, 1), start.minColor);

    // A gradient mode with no managed gradient gets the default one.
    start.GetOrCreateMaxGradient().GetKey(0) = ColorRGBAf(0, 0, 1, 1);
    // Key 0 has just been made blue, so matching a fresh Gradient shows that the call replaced the
    // old contents and did not keep them.
    value.mode = 1;
    InternalCalls::ParticleSystem_MainModule_SetStartColor(Wrap(system), &value);
    ASSERT_NE(nullptr, start.GetMaxGradient());
    EXPECT_EQ(Gradient().GetKey(0), start.GetMaxGradient()->GetKey(0));
}

TEST_F(ParticleSystemBindingsTest, PlayAndEmitReachTheSystem)
{
    ParticleSystem& system = NewSystem("Sparks");
    // With emission off, playing adds no particles of its own and the count of 5 is due to the
    // Emit call alone.
    system.GetModules().emission.SetEnabled(false);
    InternalCalls::ParticleSystem_Play(Wrap(system), 1);
    EXPECT_TRUE(system.IsPlaying());
    InternalCalls::ParticleSystem_Emit_Internal(Wrap(system), 5);
    EXPECT_EQ(5u, system.GetParticleCount());
    const RaisedException raised = RaisedBy([] { InternalCalls::ParticleSystem_Emit_Internal(nullptr, 1); });
    EXPECT_EQ("System.NullReferenceException", raised.klass);
}

TEST_F(ParticleSystemBindingsTest, TheMeshCountCountsLiveMeshesOnly)
{
    ParticleSystem& system = NewSystem("Sparks");
    ParticleSystemRenderer* renderer = system.GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(nullptr, renderer);
    Mesh* meshes[3];
    for (Mesh*& mesh : meshes)
        mesh = static_cast<Mesh*>(Produce(Mesh::GetStaticType(), Mesh::GetStaticType(), 0, kMemBaseObject,
                                          kCreateObjectDefault));
    // Slot 1 stays unset and slot 3 keeps the id of a mesh destroyed below. Counting slots would
    // give 4 and counting assignments 3; the live meshes are 2.
    renderer->SetMesh(0, PPtr<Mesh>(meshes[0]->GetInstanceID()));
    renderer->SetMesh(2, PPtr<Mesh>(meshes[1]->GetInstanceID()));
    renderer->SetMesh(3, PPtr<Mesh>(meshes[2]->GetInstanceID()));
    DestroySingleObject(meshes[2]);
    EXPECT_EQ(2, InternalCalls::ParticleSystemRenderer_Internal_GetMeshCount(Wrap(*renderer)));
    // The meshes made by Produce belong to the test, which has to destroy the two that are left.
    DestroySingleObject(meshes[0]);
    DestroySingleObject(meshes[1]);
}

// Script-set curve values out of range come back in range once the module is stored.
TEST_F(ParticleSystemBindingsTest, StoringASystemClampsItsStartCurves)
{
    struct Case
    {
        // A pointer to member lets one table reach different curves of the module.
        MinMaxCurve InitialModule::*curve;
        float set, want;
    };
    // Speed is limited on both sides, while size has its floor at 0.
    const Case cases[] = {
        {&InitialModule::startSpeed, 200000.0f, 100000.0f},
        {&InitialModule::startSpeed, -200000.0f, -100000.0f},
        {&InitialModule::startRotation, -2000.0f, -1745.3292f},
        {&InitialModule::startSize, -1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = NewSystem("Sparks");
        MinMaxCurve& curve = system.GetModules().initial.*c.curve;
        curve.Reset(kMinMaxCurveScalar, c.set);
        MakeObjectBody(system);
        // The curve is a reference into the live module, so this reads the module after the write,
        // not the written copy.
        EXPECT_EQ(c.want, curve.GetScalar()) << c.set;
    }
}
