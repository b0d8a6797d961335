/*
 * Checks the bindings through which animation curves read and write properties of cameras and
 * lights. A test usually installs the recording animation module, registers the bindings, binds an
 * attribute name to a component and then sends values through the binding, comparing them with the
 * component's own state. The module must be set before registration, because without one no
 * binding is made. A derived fixture leaves the registering to the start-up of the classes
 * instead. The module, the bindings and the hooks are global state, so teardown resets them for
 * the next test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include <zlib.h>
#include "Runtime/Animation/GenericPropertyBinding.h"
#include "Runtime/Animation/IAnimation.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ModuleInterfaceRegistry.h"
#include "Runtime/BaseClasses/TypeManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraAnimationBindings.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/SharedLightState.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Fixtures/Animation/RecordingAnimation.h"
#include "Tests/Fixtures/Objects/RestartTestEngine.h"

namespace
{
// Computes the expected hash directly with zlib, not through the binding under test. The length
// comes from strlen, so the closing zero is not hashed.
uint32_t ZlibCrc(const char* name)
{
    return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))));
}

// Sets no animation module itself; tests that need one install m_Animation, and the test for the
// missing module relies on its absence.
class AnimationBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RestartTestEngine(EngineStart::kTypes);
        FinalizeEngineMessages();
        MessageHandler& handler = GetMessageHandler();
        handler.SetRootType(&TypeRecords::Object);
        handler.Initialize();
        // Runs the start callbacks of the classes last, when types and messages are ready. In
        // AnimationBindingsAtClassStartTest these callbacks register the bindings, so the module
        // has to be in place by now.
        TypeManager::Get().CallInitializeClass();
    }
    void TearDown() override
    {
        // Unregistering reports to the animation module, so it comes before the module is cleared.
        // Tests that registered nothing pass through here too.
        UnregisterCameraAnimationBindings();
        UnregisterLightAnimationBindings();
        // The global pointer refers to a member of this fixture and must not outlive it.
        SetIAnimation(nullptr);
        // The game objects are gathered into a list first and destroyed afterwards, so destruction
        // does not disturb the search.
        dynamic_array<Object*> leftovers(kMemTempAlloc);
        Object::FindObjectsOfType(&TypeRecords::GameObject, leftovers, false);
        for (size_t i = 0; i < leftovers.size(); ++i)
            DestroyObjectInternal(leftovers[i]);
        // From here on SetUp is undone from its end: class callbacks first, then the message
        // handler, then the object unit.
        TypeManager::Get().CallCleanupClass();
        GetMessageHandler().Cleanup();
        CleanupObjectUnit();
    }

    // Makes a game object with a Transform and one more component, and returns that component with
    // its fields reset. The string has to name the class T, because the result of the query is
    // dereferenced at once.
    template <typename T> T& NewComponent(const char* component)
    {
        // The null pointer ends the list of component names.
        GameObject& gameObject = CreateGameObject("Bound", "Transform", component, nullptr);
        T& result = *gameObject.QueryComponent<T>();
        result.ResetFields();
        return result;
    }

    static bool Bind(IAnimationBinding& binding, Object& target, const char* attribute, BoundCurve& bound)
    {
        return BindCurve(binding, target, attribute, bound);
    }

    // Being a member, it lives through TearDown, where unregistering still reports to it.
    RecordingAnimation m_Animation;
};

TEST_F(AnimationBindingsTest, WithoutTheAnimationModuleNothingIsRegistered)
{
    RegisterCameraAnimationBindings();
    RegisterLightAnimationBindings();
    EXPECT_EQ(nullptr, GetCameraAnimationBinding());
    EXPECT_EQ(nullptr, GetLightAnimationBinding());
}

TEST_F(AnimationBindingsTest, RegisteringTwiceMakesOneBindingOfEachKind)
{
    SetIAnimation(&m_Animation);
    RegisterCameraAnimationBindings();
    // Finds the binding already there and adds no second registration.
    RegisterCameraAnimationBindings();
    RegisterLightAnimationBindings();
    RegisterLightAnimationBindings();
    ASSERT_EQ(2u, m_Animation.registrations.size());
    EXPECT_EQ(&TypeRecords::Camera, m_Animation.registrations[0].type);
    // The kinds are written as plain numbers, not through the constants used further down, so a
    // changed constant fails here.
    EXPECT_EQ(37, m_Animation.registrations[0].kind);
    EXPECT_EQ(GetCameraAnimationBinding(), m_Animation.registrations[0].binding);
    EXPECT_EQ(&TypeRecords::Light, m_Animation.registrations[1].type);
    EXPECT_EQ(25, m_Animation.registrations[1].kind);
    EXPECT_EQ(GetLightAnimationBinding(), m_Animation.registrations[1].binding);

    // Unregistering clears the binding completely, so the next call registers anew and brings the
    // record to three entries.
    UnregisterCameraAnimationBindings();
    EXPECT_EQ(nullptr, GetCameraAnimationBinding());
    RegisterCameraAnimationBindings();
    EXPECT_EQ(3u, m_Animation.registrations.size());
}

// As in the player: the module is loaded and the hooks installed before the classes start.
class AnimationBindingsAtClassStartTest : public AnimationBindingsTest
{
protected:
    void SetUp() override
    {
        // The SetUp of the base class ends by running the class callbacks, so hooks or a module
        // set after it would come too late.
        InstallCameraAnimationBindingHooks();
        SetIAnimation(&m_Animation);
        AnimationBindingsTest::SetUp();
    }
    void TearDown() override
    {
        AnimationBindingsTest::TearDown();
        // Puts back an empty set of hooks so that later tests do not inherit these. It follows the
        // base TearDown, which runs the class cleanup with the hooks still installed.
        SetCameraAnimationBindingHooks(CameraAnimationBindingHooks());
    }
};

TEST_F(AnimationBindingsAtClassStartTest, TheCameraAndLightClassesRegisterTheirBindings)
{
    ASSERT_NE(nullptr, GetCameraAnimationBinding());
    ASSERT_NE(nullptr, GetLightAnimationBinding());
    // Other classes register theirs at the same time.
    std::vector<const IAnimationBinding*> camera, light;
    for (const RecordingAnimation::Registration& registration : m_Animation.registrations)
    {
        if (registration.type == &TypeRecords::Camera && registration.kind == kCameraAnimationBindingKind)
            camera.push_back(registration.binding);
        if (registration.type == &TypeRecords::Light && registration.kind == kLightAnimationBindingKind)
            light.push_back(registration.binding);
    }
    // Comparing with a list of one element checks two things at once: the right binding was
    // registered, and it was registered just once.
    EXPECT_EQ(std::vector<const IAnimationBinding*>{GetCameraAnimationBinding()}, camera);
    EXPECT_EQ(std::vector<const IAnimationBinding*>{GetLightAnimationBinding()}, light);
}

// The module's cache must not keep a binding that is freed.
TEST_F(AnimationBindingsTest, UnregisteringTellsTheModuleBeforeTheBindingIsFreed)
{
    SetIAnimation(&m_Animation);
    RegisterCameraAnimationBindings();
    RegisterLightAnimationBindings();
    // The pointers are fetched now because the getters return null after unregistering. Later they
    // are compared, never dereferenced.
    const IAnimationBinding* camera = GetCameraAnimationBinding();
    const IAnimationBinding* light = GetLightAnimationBinding();
    UnregisterCameraAnimationBindings();
    UnregisterLightAnimationBindings();
    EXPECT_EQ((std::vector<const IAnimationBinding*>{camera, light}), m_Animation.unregistered);
}

TEST_F(AnimationBindingsTest, NamesBindByTheirCrc32Only)
{
    GenericPropertyBinding binding;
    // These accessors do nothing useful, since this test is about finding a property and not about
    // its value.
    auto get = [](Object&) { return 1.0f; };
    auto set = [](Object&, float) {};
    ASSERT_TRUE(binding.Register("m_Intensity", &TypeRecords::PseudoType_float, get, set));
    ASSERT_TRUE(binding.Register("m_DrawHalo", &TypeRecords::PseudoType_bool, get, set));

    animcore::GenericBinding curve;
    ASSERT_TRUE(binding.BindByName(core::string("m_DrawHalo"), false, curve));
    EXPECT_EQ(ZlibCrc("m_DrawHalo"), curve.attribute);
    // The same name is refused when the curve is declared as one of object references.
    EXPECT_FALSE(binding.BindByName(core::string("m_DrawHalo"), true, curve));
    // One letter in another case gives another hash, so there is no match.
    EXPECT_FALSE(binding.BindByName(core::string("m_drawHalo"), false, curve));
    EXPECT_FALSE(binding.BindByName(core::string(""), false, curve));

    // Starts at a value that no look-up here can return, so the 1 below must have been written by
    // the call. m_DrawHalo was registered second, hence index 1.
    uint32_t index = 99;
    curve.attribute = ZlibCrc("m_DrawHalo");
    curve.isPPtrCurve = 0;
    // The property names are not the camera's own; the match goes by the hash and the kind of
    // curve.
    Object& target = NewComponent<Camera>("Camera");
    EXPECT_EQ(&TypeRecords::PseudoType_bool, binding.FindBoundProperty(target, curve, index));
    EXPECT_EQ(1u, index);
    curve.isPPtrCurve = 1;
    EXPECT_EQ(nullptr, binding.FindBoundProperty(target, curve, index));
    curve.isPPtrCurve = 0;
    curve.attribute = ZlibCrc("m_Range");
    EXPECT_EQ(nullptr, binding.FindBoundProperty(target, curve, index));

    // Room for sixteen.
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(binding.Register("x", &TypeRecords::PseudoType_float, get, set));
    // Two properties from above and fourteen here fill the table, so the seventeenth is refused
    // and the count stays at 16. The repeated name shows that duplicates are accepted and use up
    // room.
    EXPECT_FALSE(binding.Register("y", &TypeRecords::PseudoType_float, get, set));
    EXPECT_EQ(16u, binding.GetCount());
}

TEST_F(AnimationBindingsTest, FieldOfViewFollowsTheLensInPhysicalMode)
{
    SetIAnimation(&m_Animation);
    RegisterCameraAnimationBindings();
    IAnimationBinding& binding = *GetCameraAnimationBinding();
    Camera& camera = NewComponent<Camera>("Camera");
    BoundCurve fov, focal;
    ASSERT_TRUE(Bind(binding, camera, "field of view", fov));
    ASSERT_TRUE(Bind(binding, camera, "m_FocalLength", focal));
    BoundCurve unknown;
    // The attribute is known to curves as "field of view"; the member-style name is not an alias
    // for it.
    EXPECT_FALSE(Bind(binding, camera, "m_FieldOfView", unknown));

    binding.SetFloatValue(fov, 45.0f);
    EXPECT_FLOAT_EQ(45.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(45.0f, binding.GetFloatValue(fov));

    // From here on the angle is derived from the focal length and the sensor height instead of
    // being set directly.
    camera.SetUsePhysicalProperties(true);
    binding.SetFloatValue(focal, 35.0f);
    EXPECT_FLOAT_EQ(35.0f, camera.GetFocalLength());
    // The full angle is twice the arc tangent of half the sensor height over the focal length,
    // turned into degrees. For example, a height of 24 with a focal length of 35 gives 2 * atan(12
    // / 35), about 37.8 degrees.
    const float expected = 2.0f * std::atan(camera.GetSensorSize().y * 0.5f / 35.0f) * 57.29578f;
    EXPECT_NEAR(expected, binding.GetFloatValue(fov), 1e-4f);
    const float before = camera.GetFov();
    // While the lens decides the angle, a write to the field of view is ignored and the stored
    // value stays as it was.
    binding.SetFloatValue(fov, 10.0f);
    EXPECT_EQ(before, camera.GetFov());
}

TEST_F(AnimationBindingsTest, LightPropertiesWriteThroughTheLightsSetters)
{
    SetIAnimation(&m_Animation);
    RegisterLightAnimationBindings();
    IAnimationBinding& binding = *GetLightAnimationBinding();
    Light& light = NewComponent<Light>("Light");
    // The attribute names a curve can address on a light. Nested fields are reached with dots, and
    // colour channels are bound one by one.
    const char* const names[] = {"m_Color.r",
                                 "m_Color.g",
                                 "m_Color.b",
                                 "m_Color.a",
                                 "m_CookieSize",
                                 "m_DrawHalo",
                                 "m_Intensity",
                                 "m_Range",
                                 "m_Shadows.m_Strength",
                                 "m_Shadows.m_Bias",
                                 "m_Shadows.m_NormalBias",
                                 "m_Shadows.m_NearPlane",
                                 "m_SpotAngle",
                                 "m_ColorTemperature"};
    for (const char* name : names)
    {
        BoundCurve bound;
        EXPECT_TRUE(Bind(binding, light, name, bound)) << name;
    }
    BoundCurve range, green, halo, bias, temperature;
    ASSERT_TRUE(Bind(binding, light, "m_Range", range));
    ASSERT_TRUE(Bind(binding, light, "m_Color.g", green));
    ASSERT_TRUE(Bind(binding, light, "m_DrawHalo", halo));
    ASSERT_TRUE(Bind(binding, light, "m_Shadows.m_Bias", bias));
    ASSERT_TRUE(Bind(binding, light, "m_ColorTemperature", temperature));

    // The write goes through the setter of the light, which raises a negative range to 0.
    binding.SetFloatValue(range, -3.0f);
    EXPECT_EQ(0.0f, light.GetLightData().m_Range);
    // Values such as 7.5, 0.25 and 0.125 are exact in binary, so they can be compared without a
    // tolerance.
    binding.SetFloatValue(range, 7.5f);
    EXPECT_EQ(7.5f, binding.GetFloatValue(range));

    // A copy, not a reference, so the other channels can be compared after the write to green.
    const ColorRGBAf before = light.GetLightData().m_Color;
    binding.SetFloatValue(green, 0.25f);
    EXPECT_EQ(0.25f, light.GetLightData().m_Color.g);
    EXPECT_EQ(before.r, light.GetLightData().m_Color.r);
    EXPECT_EQ(before.a, light.GetLightData().m_Color.a);

    // A boolean travels as a float. A value very near zero counts as off, and the sign does not
    // matter: 0.0005 reads back as 0, while -0.5 reads back as 1.
    binding.SetFloatValue(halo, 0.0005f);
    EXPECT_EQ(0.0f, binding.GetFloatValue(halo));
    binding.SetFloatValue(halo, -0.5f);
    EXPECT_EQ(1.0f, binding.GetFloatValue(halo));

    binding.SetFloatValue(bias, 0.125f);
    EXPECT_EQ(0.125f, light.GetLightData().m_Shadows.m_Bias);

    // The fraction is not kept: 0.75 is stored as 1, while 0 reads back as 0.
    binding.SetFloatValue(temperature, 0.75f);
    EXPECT_EQ(1.0f, light.GetLightData().m_ColorTemperature);
    binding.SetFloatValue(temperature, 0.0f);
    EXPECT_EQ(0.0f, binding.GetFloatValue(temperature));
}

TEST_F(AnimationBindingsTest, AreaLightsReportTheirDerivedRange)
{
    SetIAnimation(&m_Animation);
    RegisterLightAnimationBindings();
    IAnimationBinding& binding = *GetLightAnimationBinding();
    Light& light = NewComponent<Light>("Light");
    BoundCurve range;
    ASSERT_TRUE(Bind(binding, light, "m_Range", range));
    // The fields are written directly below, past the setters, so the light first needs data that
    // it does not share.
    light.UnshareLightData();
    // Two different ranges, so the value read shows which field it came from.
    light.GetLightData().m_Range = 4.0f;
    light.GetLightData().m_AreaLightRange = 12.0f;
    // Types 3 and 4 read the separate area range of 12; types 0 to 2 read the plain range of 4.
    for (int32_t type : {0, 1, 2, 3, 4})
    {
        light.GetLightData().m_Type = type;
        EXPECT_EQ(type >= 3 ? 12.0f : 4.0f, binding.GetFloatValue(range)) << "type " << type;
    }
}
} // namespace
