/*
 * Checks the graphics, render and lightmap settings and the light probes: how they load, which
 * limits they keep and which shader values they work out. Calls into the rest of the engine are
 * replaced by hook functions that answer from file-level variables, so a test sets the answer
 * first and then calls the settings. Hooks and callbacks are global, so the tests put back or
 * unregister what they installed. Old data is imitated by storing a current object and changing
 * the version, or a field name, before loading it.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/DeviceBuiltinValues.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/ColorUtility.h"
#include "Runtime/Utilities/GlobalCallbacks.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/LightTestSupport.h"
#include "Tests/Runtime/Logging/TestLogRecorder.h"

namespace
{
template <class T> T& NewManager()
{
    // Produces the object through its type record and then gives its fields their defaults, so a
    // fresh object inside a loop carries nothing over from the previous case.
    T& object = *static_cast<T*>(Produce(T::GetStaticType(), T::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    object.ResetFields();
    return object;
}

int32_t s_PassCount = 1;
int32_t s_Created = 0;
bool PassCount(int32_t, int32_t& count)
{
    count = s_PassCount;
    return true;
}
int32_t CreateMaterial(int32_t)
{
    // Gives IDs from 1001 upwards, never 0, because 0 is how the test recognises that no material
    // was made.
    return ++s_Created + 1000;
}

// Starts at -1 because 0 is a real answer, no fog keyword; a hook that was never called can thus
// be told apart.
int32_t s_FogKeyword = -1;
void FogKeyword(int32_t mode)
{
    s_FogKeyword = mode;
}

using LightSettingsTest = CameraTest;
} // namespace

TEST_F(LightSettingsTest, DeferredShaderWithOnePassIsRefused)
{
    GraphicsSettingsHooks hooks = {};
    hooks.getShaderPassCount = &PassCount;
    hooks.createMaterial = &CreateMaterial;
    const GraphicsSettingsHooks previous = SetGraphicsSettingsHooks(hooks);
    GraphicsSettings& settings = NewManager<GraphicsSettings>();
    // No shader with this ID is created; the hooks answer for it, so the value just has to be
    // nonzero.
    settings.GetBuiltinShaderSettingsForUpdate(kBuiltinShaderDeferred).m_Shader = 33;
    int32_t material = 0;
    s_PassCount = 1;
    {
        TestLogRecorder log;
        // The last argument is the least number of passes. With 1 pass against 2 the call logs the
        // message and leaves the material at 0.
        GetOrCreateBuiltinShaderMaterial(settings.GetBuiltinShaderSettings(kBuiltinShaderDeferred), material, 2);
        EXPECT_EQ(1u, log.Count("This custom render path shader needs to have at least 2 passes."));
    }
    EXPECT_EQ(0, material);
    s_PassCount = 2;
    // The same slot and the same variable succeed once the pass count reaches 2, so the refusal is
    // not remembered.
    GetOrCreateBuiltinShaderMaterial(settings.GetBuiltinShaderSettings(kBuiltinShaderDeferred), material, 2);
    EXPECT_NE(0, material);
    // Slots outside 1 to 7 are slot 0.
    EXPECT_EQ(&settings.GetBuiltinShaderSettings(0), &settings.GetBuiltinShaderSettings(8));
    EXPECT_EQ(&settings.GetBuiltinShaderSettings(0), &settings.GetBuiltinShaderSettings(-1));
    SetGraphicsSettingsHooks(previous);
}

TEST_F(LightSettingsTest, Version10GraphicsSettingsLoadTheLightFlagsFalse)
{
    GraphicsSettings& source = NewManager<GraphicsSettings>();
    // Both flags are stored as true, so a false after loading can only come from the version
    // handling.
    source.SetLightFlags(true, true);
    source.GetShaderDefinesForUpdate().push_back(PlatformShaderDefines{9, {1u, 2u, 4u}});
    source.GetTierSettingsForUpdate(1).renderingPath = 3;
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    for (int16_t version : {10, 12})
    {
        // Changes just the version number; the stored fields stay the same for both loads. Version
        // 10 must ignore the flags and 12 must take them, while shader defines and tier settings
        // load in both.
        stored->SetVersion(0, version);
        GraphicsSettings& target = NewManager<GraphicsSettings>();
        ASSERT_TRUE(LoadObject(target, *stored, true));
        EXPECT_EQ(version > 10, target.GetLightsUseLinearIntensity()) << version;
        EXPECT_EQ(version > 10, target.GetLightsUseColorTemperature()) << version;
        ASSERT_EQ(1u, target.GetShaderDefines().size());
        EXPECT_EQ(4u, target.GetShaderDefines()[0].defines[2]);
        EXPECT_EQ(3, target.GetTierSettings(1).renderingPath);
    }
    GraphicsSettings& binary = NewManager<GraphicsSettings>();
    // The loop leaves the version at 12, so this load without conversion keeps the flags as
    // stored.
    ASSERT_TRUE(LoadObject(binary, *stored, false));
    EXPECT_TRUE(binary.GetLightsUseLinearIntensity());
}

TEST_F(LightSettingsTest, ReflectionResolutionRounding)
{
    struct Case
    {
        int32_t in, out;
    };
    // The nearest power of two wins and a tie goes up: 96 is halfway between 64 and 128 and
    // becomes 128, while 40 lies below the midpoint 48 and becomes 32. Results stay within 16 to
    // 2048, which also covers zero and negative input.
    const Case cases[] = {{100, 128}, {96, 128}, {40, 32}, {5000, 2048}, {0, 16}, {-7, 16}, {16, 16}, {2048, 2048}};
    RenderSettings& settings = NewManager<RenderSettings>();
    for (const Case& c : cases)
    {
        settings.SetDefaultReflectionResolution(c.in);
        settings.CheckConsistency();
        EXPECT_EQ(c.out, settings.GetDefaultReflectionResolution()) << c.in;
    }
}

TEST_F(LightSettingsTest, FogOffGivesTheFarDefaultsAndNoKeyword)
{
    RenderSettingsHooks hooks = {};
    hooks.setGlobalFogKeyword = &FogKeyword;
    const RenderSettingsHooks previous = SetRenderSettingsHooks(hooks);
    RenderSettings& settings = NewManager<RenderSettings>();
    DeviceBuiltinValues* builtins = new DeviceBuiltinValues();
    settings.SetFogMode(1);
    // Start equals end on purpose: it has no effect while fog is off, and it is the zero-length
    // case once fog is on.
    settings.SetLinearFog(5.0f, 5.0f);
    settings.ApplyFog(*builtins);
    // The start of 5 is not used while fog is off. The far distances and zero density keep a
    // shader that still computes fog from showing it at ordinary depths.
    EXPECT_EQ(10000.0f, builtins->GetVector(kShaderVecFogStart).x);
    EXPECT_EQ(20000.0f, builtins->GetVector(kShaderVecFogEnd).w);
    EXPECT_EQ(0.0f, builtins->GetVector(kShaderVecFogDensity).x);
    EXPECT_EQ(0, s_FogKeyword);

    // Linear fog with start equal to end: the reciprocal terms stay 0.
    settings.SetUseFog(true);
    settings.ApplyFog(*builtins);
    EXPECT_EQ(5.0f, builtins->GetVector(kShaderVecFogStart).x);
    // These terms divide by end - start, which is 0 here, so they must be left at 0 instead of
    // becoming infinite.
    EXPECT_EQ(0.0f, builtins->GetVector(kShaderVecFogParams).z);
    EXPECT_EQ(0.0f, builtins->GetVector(kShaderVecFogParams).w);
    EXPECT_EQ(1, s_FogKeyword);
    settings.SetLinearFog(0.0f, 100.0f);
    settings.ApplyFog(*builtins);
    // With 0 and 100 the terms are -1 / 100 and 100 / 100. Distance x z + w then falls from 1 at
    // the start to 0 at the end.
    EXPECT_FLOAT_EQ(-0.01f, builtins->GetVector(kShaderVecFogParams).z);
    EXPECT_FLOAT_EQ(1.0f, builtins->GetVector(kShaderVecFogParams).w);
    delete builtins;
    SetRenderSettingsHooks(previous);
}

TEST_F(LightSettingsTest, RenderSettingsVersion1AmbientLightIsFlat)
{
    RenderSettings& source = NewManager<RenderSettings>();
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    // The stored sky colour stands for the old single ambient colour.
    stored->Rename(stored->FindNode("m_AmbientSkyColor"), "m_AmbientLight");
    stored->SetVersion(0, 1);
    RenderSettings& target = NewManager<RenderSettings>();
    ASSERT_TRUE(LoadObject(target, *stored, true));
    // Version 1 knew a single ambient colour, so loading selects mode 3 and copies that colour to
    // the ground and equator as well. The numbers below are the default sky colour's red and
    // green.
    EXPECT_EQ(3, target.GetAmbientMode());
    EXPECT_FLOAT_EQ(0.212f * 1.0f, target.GetAmbientGroundColor().r);
    EXPECT_FLOAT_EQ(0.227f, target.GetAmbientEquatorColor().g);
}

TEST_F(LightSettingsTest, LightmapLimitAndSceneRanges)
{
    LightmapSettings& settings = NewManager<LightmapSettings>();
    std::vector<LightmapData> many(65000);
    settings.AppendLightmaps(1, many.data(), 65000);
    ASSERT_EQ(65000u, settings.GetLightmaps().size());
    // 65000 + 534 = 65534, one more than the limit of 65533.
    std::vector<LightmapData> more(534);
    {
        TestLogRecorder log;
        settings.AppendLightmaps(2, more.data(), 534);
        EXPECT_EQ(1u, log.Count("Can't append 534 lightmaps, since that would exceed the 65533 lightmaps limit. \n"));
    }
    // A refused append is refused whole: neither the list nor the scene ranges have changed.
    EXPECT_EQ(65000u, settings.GetLightmaps().size());
    EXPECT_EQ(1u, settings.GetSceneRanges().size());
    // One lightmap fewer lands exactly on the limit, which is still allowed.
    settings.AppendLightmaps(2, more.data(), 533);
    EXPECT_EQ(65533u, settings.GetLightmaps().size());
    // The baked texture list runs parallel to the lightmaps and has to grow with them.
    EXPECT_EQ(65533u, settings.GetSharedData().bakedTextures.size());
    {
        TestLogRecorder log;
        // Zero and negative counts are ignored without a message, and scene 3 gets no range.
        settings.AppendLightmaps(3, more.data(), 0);
        settings.AppendLightmaps(3, more.data(), -4);
        EXPECT_EQ(std::string(), log.Text());
    }
    EXPECT_EQ(2u, settings.GetSceneRanges().size());
    const LightmapIndexShift first = settings.RemoveLightmapsOfScene(1);
    // The shift tells users of lightmap indices what to do after a removal: an index from 65000 up
    // moves down by 65000, so 65000 becomes 0.
    EXPECT_EQ(65000, first.threshold);
    EXPECT_EQ(-65000, first.delta);
    // The range of scene 2 has moved to the front along with its lightmaps.
    EXPECT_EQ(0, settings.GetSceneRanges()[0].firstA);
    const LightmapIndexShift last = settings.RemoveLightmapsOfScene(2);
    // Nothing follows the removed range, so no index has to move.
    EXPECT_EQ(0, last.delta);
    EXPECT_EQ(0u, settings.GetLightmaps().size());
}

namespace
{
int32_t s_ColorSpace = 0;
int32_t s_TextureColorSpace = 0;
bool s_SharedExponent = false;
int32_t ActiveColorSpace()
{
    return s_ColorSpace;
}
// Texture 77 is an RGBM lightmap in the texture colour space of the case; others do not resolve.
bool DecodeMode(int32_t instanceID, int32_t& usageMode, int32_t& colorSpace)
{
    // The outputs are filled in for unknown textures too. A caller that ignored the false result
    // would decode texture 78 as RGBM, which the last case below would reveal.
    usageMode = 2;
    colorSpace = s_TextureColorSpace;
    return instanceID == 77;
}
bool FormatSupport(GraphicsFormat, int32_t, bool)
{
    // Gives one answer for every format, so a case chooses with a single flag whether the realtime
    // lightmaps can use the shared exponent format.
    return s_SharedExponent;
}
} // namespace

TEST_F(LightSettingsTest, LightmapDecodeValuesFollowTheFirstLightmapTheColourSpaceAndTheGIFormat)
{
    LightmapSettingsHooks hooks = {};
    hooks.getTextureDecodeMode = &DecodeMode;
    const LightmapSettingsHooks previous = SetLightmapSettingsHooks(hooks);
    SetActiveColorSpaceQuery(&ActiveColorSpace);
    GraphicsCaps& caps = GetGraphicsCapsForUpdate();
    // The capabilities are global and outlive this test, so the original function is kept and put
    // back at the end.
    const auto savedSupport = caps.isFormatSupported;
    caps.isFormatSupported = &FormatSupport;
    struct Case
    {
        int32_t lightmap; // -1: none
        int32_t activeColorSpace, textureColorSpace;
        bool sharedExponent;
        Vector4f baked, realtime;
    };
    // The first value is a multiplier and the second an exponent. RGBM has a range of 5; in linear
    // space with an sRGB texture that becomes 5 to the power 2.2, about 34.49, with exponent 2.2.
    // The realtime values depend on the active colour space and the format support, not on the
    // first lightmap: shared exponent needs no multiplier, but in gamma space it takes the
    // exponent 1 / 2.2.
    const Case cases[] = {
        {-1, 1, 1, true, Vector4f(1, 1, 0, 0), Vector4f(1, 1, 0, 0)},
        {77, 0, 1, true, Vector4f(5, 1, 0, 1), Vector4f(1, 1.0f / 2.2f, 0, 0)},
        {77, 1, 1, false, Vector4f(34.493244f, 2.2f, 0, 1), Vector4f(5, 1, 0, 0)},
        // A linear (non-sRGB) lightmap decodes as in gamma space; an unresolved one as plain.
        {77, 1, 0, false, Vector4f(5, 1, 0, 1), Vector4f(5, 1, 0, 0)},
        {78, 1, 1, false, Vector4f(1, 1, 0, 0), Vector4f(5, 1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lightmap);
        LightmapSettings& settings = NewManager<LightmapSettings>();
        if (c.lightmap >= 0)
        {
            LightmapData data;
            data.m_Lightmap = c.lightmap;
            settings.AppendLightmaps(1, &data, 1);
        }
        // Set after the lightmap was added and before the getters run, so the results have to
        // follow the state at the time of the call.
        s_ColorSpace = c.activeColorSpace;
        s_TextureColorSpace = c.textureColorSpace;
        s_SharedExponent = c.sharedExponent;
        EXPECT_EQ(c.baked, settings.GetLightmapsHDRDecodeValues());
        EXPECT_EQ(c.realtime, settings.GetDynamicLightmapsHDRDecodeValues());
    }
    caps.isFormatSupported = savedSupport;
    SetActiveColorSpaceQuery(nullptr);
    SetLightmapSettingsHooks(previous);
}

TEST_F(LightSettingsTest, HeldLightmapDataIsCopiedBeforeAChange)
{
    LightmapSettings& settings = NewManager<LightmapSettings>();
    // Holds a second reference to the shared data. Changing the mode must then give the settings
    // their own copy, so the holder goes on seeing the old mode 1 until it releases the data.
    LightmapSharedData* held = settings.AcquireSharedData();
    settings.SetLightmapsMode(0);
    EXPECT_EQ(1, held->m_LightmapsMode);
    EXPECT_EQ(0, settings.GetSharedData().m_LightmapsMode);
    held->Release();
}

TEST_F(LightSettingsTest, LightmapSettingsRoundTripAndOldShadowMaskMode)
{
    LightmapSettings& source = NewManager<LightmapSettings>();
    LightmapData data;
    data.m_Lightmap = 0;
    source.AppendLightmaps(1, &data, 1);
    EnlightenSystemInformation system = {};
    system.rendererSize = 1;
    source.GetSceneMapping().m_Systems.push_back(system);
    EnlightenRendererInformation renderer = {};
    renderer.renderer = 0;
    source.GetSceneMapping().m_Renderers.push_back(renderer);
    GISettings& gi = source.GetGISettingsForUpdate();
    // Mode 1 is set together with disabled baked lightmaps; the loaded object is expected to show
    // 0, not the 1 held in memory.
    gi.m_EnvironmentLightingMode = 1;
    gi.m_EnableBakedLightmaps = false;
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    LightmapSettings& target = NewManager<LightmapSettings>();
    ASSERT_TRUE(LoadObject(target, *stored, true));
    EXPECT_EQ(1u, target.GetLightmaps().size());
    EXPECT_EQ(1u, target.GetSceneMapping().m_Systems.size());
    EXPECT_EQ(0u, target.GetSharedData().m_GISettings.m_EnvironmentLightingMode); // written as 0
    // Version 9: "m_UseShadowmask" comes from the old int field, false when absent.
    stored->SetVersion(0, 9);
    // Loads over the earlier contents of the same target, so the flag has to be assigned even
    // though the old field is absent.
    ASSERT_TRUE(LoadObject(target, *stored, true));
    EXPECT_FALSE(target.GetUseShadowmask());
}

TEST_F(LightSettingsTest, LightProbesRoundTripAndWalk)
{
    LightProbes& source = NewManager<LightProbes>();
    // Five probes: the unit tetrahedron and one more above its slanted face.
    const Vector3f positions[5] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 0),
                                   Vector3f(1, 1, 1)};
    // Each position gets a hull ray, keeping the two arrays the same length.
    for (const Vector3f& p : positions)
    {
        source.m_Data.positions.push_back(p);
        source.m_Data.hullRays.push_back(Vector3f(0, 0, 0));
    }
    Tetrahedron t = {};
    for (int i = 0; i < 4; ++i)
        t.indices[i] = i;
    t.neighbors[0] = t.neighbors[1] = t.neighbors[2] = 0;
    t.neighbors[3] = 0;
    t.matrix[0] = t.matrix[4] = t.matrix[8] = 1.0f;
    t.matrix[9] = 0.5f; // e03: stored row by row, held column by column
    source.m_Data.tetrahedra.push_back(t);
    source.m_BakedCoefficients.resize(5);
    // The last of the 27 coefficients of the last probe; losing the tail of the array or of an
    // element would show here.
    source.m_BakedCoefficients[4].GetPtr()[26] = 3.0f;
    source.m_BakedLightOcclusion.resize(5);
    source.m_BakedLightOcclusion[2].m_OcclusionMaskChannel[1] = 3;
    source.m_Data.probeSets.push_back(ProbeSetIndex{{{7, 8}}, 0, 5});
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    // Both loading paths, with and without conversion, must give the same object.
    for (bool converting : {false, true})
    {
        LightProbes& target = NewManager<LightProbes>();
        ASSERT_TRUE(LoadObject(target, *stored, converting));
        EXPECT_EQ(5u, target.GetProbeCount());
        ASSERT_EQ(1u, target.m_Data.tetrahedra.size());
        // Row 0, column 3 is element 3 x 3 + 0 = 9 of the matrix in memory. If loading skipped the
        // change of order, the 0.5 would turn up in another element.
        EXPECT_EQ(0.5f, target.m_Data.tetrahedra[0].Get(0, 3));
        EXPECT_EQ(3.0f, target.m_BakedCoefficients[4].GetPtr()[26]);
        EXPECT_EQ(3, target.m_BakedLightOcclusion[2].m_OcclusionMaskChannel[1]);
        // The source never set this value, so it is the default occlusion that has to survive the
        // round trip.
        EXPECT_EQ(1.0f, target.m_BakedLightOcclusion[2].m_Occlusion[3]);
        EXPECT_EQ(7u, target.m_Data.probeSets[0].hash.words[0]);
        int32_t hint = 0;
        float w[4];
        EXPECT_TRUE(FindLightProbeTetrahedron(target.m_Data, Vector3f(0.1f, 0.2f, 0.3f), hint, w));
        // The weights come from the 3x3 part applied to the point minus vertex 3, so the 0.5 in
        // the fourth column does not disturb them. The last weight is 1 - 0.1 - 0.2 - 0.3 = 0.4.
        EXPECT_FLOAT_EQ(0.1f, w[0]);
        EXPECT_FLOAT_EQ(0.4f, w[3]);
    }
    EXPECT_FALSE(source.SetRealtimeCoefficients(nullptr, 0));
    std::vector<SphericalHarmonicsL2> realtime(4);
    // The buffer must hold one entry per probe: 4 for 5 probes is refused, and so is the null
    // buffer above.
    EXPECT_FALSE(source.SetRealtimeCoefficients(realtime.data(), realtime.size()));
    realtime.resize(5);
    EXPECT_TRUE(source.SetRealtimeCoefficients(realtime.data(), realtime.size()));
}

namespace
{
int s_ProbesChanged = 0;
void CountProbesChanged()
{
    ++s_ProbesChanged;
}
} // namespace

// A realtime buffer handed over or taken back raises the engine's light-probes-changed callbacks; a
// buffer of the wrong size, refused, raises nothing.
TEST_F(LightSettingsTest, TheRealtimeCoefficientsChangingRaiseTheLightProbesChangedCallbacks)
{
    LightProbes& probes = NewManager<LightProbes>();
    for (int i = 0; i < 2; ++i)
        probes.m_Data.positions.push_back(Vector3f(float(i), 0, 0));
    // Two entries fit the two probes; three do not.
    std::vector<SphericalHarmonicsL2> realtime(2), wrong(3);
    s_ProbesChanged = 0;
    GetGlobalCallbacks().lightProbesChanged.Register(&CountProbesChanged);
    EXPECT_FALSE(probes.SetRealtimeCoefficients(wrong.data(), wrong.size()));
    // The counter keeps running through the later steps, so its value is saved after each one and
    // checked at the end.
    const int afterRefusal = s_ProbesChanged;
    EXPECT_TRUE(probes.SetRealtimeCoefficients(realtime.data(), realtime.size()));
    const int afterSet = s_ProbesChanged;
    // The buffer is withdrawn by its address, the same one that was handed over.
    probes.WithdrawRealtimeCoefficients(realtime.data());
    // The callback list is global; leaving the function registered would let later tests change
    // the counter.
    GetGlobalCallbacks().lightProbesChanged.Unregister(&CountProbesChanged);
    EXPECT_EQ(0, afterRefusal);
    EXPECT_EQ(1, afterSet);
    // One call for the buffer set and one for its withdrawal.
    EXPECT_EQ(2, s_ProbesChanged);
}

namespace
{
std::vector<int32_t> s_WarmedUp;
void WarmUp(int32_t collection)
{
    s_WarmedUp.push_back(collection);
}
} // namespace

TEST_F(LightSettingsTest, GraphicsStartWarmsUpThePreloadedCollectionsThatResolve)
{
    GraphicsSettingsHooks hooks = {};
    hooks.warmUpCollection = &WarmUp;
    const GraphicsSettingsHooks previous = SetGraphicsSettingsHooks(hooks);
    s_WarmedUp.clear();
    GraphicsSettings& settings = NewManager<GraphicsSettings>();
    // Live objects stand for collections; 0 and an ID nothing holds are skipped.
    RenderSettings& first = NewManager<RenderSettings>();
    RenderSettings& second = NewManager<RenderSettings>();
    // The unusable entries stand between and beside the valid ones, so skipping them must not end
    // the walk through the list.
    settings.GetPreloadedShaders() = {first.GetInstanceID(), 0, 987654, second.GetInstanceID()};
    // The callback is invoked without arguments and finds the settings through the manager
    // context, so they must be registered there first.
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, &settings);
    // A second class start-up does not add the callback twice.
    GraphicsSettings::InitializeClass();
    // Plays the part of the engine's graphics start. A callback registered twice would warm up
    // each collection twice and fail the comparison below, which also fixes the order.
    GetGlobalCallbacks().afterInitializeEngineGraphics.Invoke();
    EXPECT_EQ((std::vector<int32_t>{first.GetInstanceID(), second.GetInstanceID()}), s_WarmedUp);
    // Takes the settings out of the context so that a later start of graphics does not reach this
    // test's object.
    SetManagerPtrInContext(ManagerContext::kGraphicsSettings, nullptr);
    SetGraphicsSettingsHooks(previous);
}
