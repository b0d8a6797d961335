/*
 * Exercises lights from stored bytes up to culling results. The loading tests write one light with
 * StoreObject, may age its type tree, and read the bytes into a second light, so the checks see
 * only what the load delivered. The rest work on live lights and look at sharing of the data
 * block, halos, the light manager's list, camera culling and the choice of the sun. Lights on game
 * objects join the manager through activation, while lone lights have to be added by hand.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/FrustumUtility.h"
#include "Runtime/Camera/SceneLightCulling.h"
#include "Runtime/Camera/VisibleLights.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Tests/Runtime/Camera/CameraTestFixture.h"
#include "Tests/Runtime/Camera/LightTestSupport.h"

namespace
{
// Keeps a job queue alive for one scope. Declared first in a test it is destroyed last, after the
// results whose fence refers to its jobs. Copying is disabled because a second copy would destroy
// the same queue again.
class ScopedCullingJobQueue
{
public:
    ScopedCullingJobQueue() { CreateJobQueue("Job", "Worker", 2); }
    ~ScopedCullingJobQueue() { DestroyJobQueue(); }
    ScopedCullingJobQueue(const ScopedCullingJobQueue&) = delete;
    ScopedCullingJobQueue& operator=(const ScopedCullingJobQueue&) = delete;
};

class LightTest : public CameraTest
{
protected:
    // Makes a light on a game object with a transform, as needed by tests that activate, place or
    // cull it.
    Light& NewLight(const char* name = "Light")
    {
        GameObject& gameObject = CreateGameObject(name, "Transform", "Light", nullptr);
        Light& light = *gameObject.QueryComponent<Light>();
        light.ResetFields();
        return light;
    }
    // Makes a light without a game object, so no activation takes place and nothing lists it in
    // the manager unless a test calls AddToManager.
    Light& LoneLight()
    {
        Light& light =
            *static_cast<Light*>(Produce(&TypeRecords::Light, &TypeRecords::Light, 0, kMemBaseObject, kCreateObjectDefault));
        light.ResetFields();
        return light;
    }
};
} // namespace

TEST_F(LightTest, OldVersionsConvertOnLoad)
{
    struct Case
    {
        const char* what;
        int16_t version;
        float spotAngle;
        float intensity;
        float expectedCookieSize;
        float expectedIntensity;
    };
    // The first row passes through both conversions: angle 30 gives a cookie size of 60, and
    // intensity 1 doubles to 2. At version 5 the cookie size stays at 10 while 0.5 still doubles
    // to 1. At version 8 neither value changes.
    const Case cases[] = {
        {"version 2 derives the cookie size from the spot angle", 2, 30.0f, 1.0f, 60.0f, 2.0f},
        {"version 5 doubles the intensity", 5, 30.0f, 0.5f, 10.0f, 1.0f},
        {"version 8 reads as stored", 8, 30.0f, 0.5f, 10.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        Light& source = LoneLight();
        source.SetSpotAngle(c.spotAngle);
        source.SetIntensity(c.intensity);
        std::unique_ptr<StoredObject> stored = StoreObject(source);
        // Node 0 is the root, so this ages the light as a whole and not one of its nested structs.
        stored->SetVersion(0, c.version);
        Light& target = LoneLight();
        ASSERT_TRUE(LoadObject(target, *stored, true)) << c.what;
        EXPECT_EQ(c.expectedCookieSize, target.GetLightData().m_CookieSize) << c.what;
        EXPECT_FLOAT_EQ(c.expectedIntensity, target.GetLightData().m_Intensity) << c.what;
    }
}

TEST_F(LightTest, OldBakeMaskLoadsAsBakingOutput)
{
    struct Case
    {
        int32_t mask;
        int32_t bakeType;
        int32_t mixedMode;
        bool baked;
    };
    // Mask 0 is the one row that must load as not baked. Masks 4 and 8 share bake type 1 and
    // differ only in mixed mode, 1 against 2. The last row combines bit 0 with bit 17, so a high
    // bit must not disturb the result taken from the low one.
    const Case cases[] = {{2, 2, 2, true}, {0, 4, 2, false}, {4, 1, 1, true}, {8, 1, 2, true}, {1 | (1 << 17), 1, 0, true}};
    for (const Case& c : cases)
    {
        Light& source = LoneLight();
        // The stored "lightmapBakeMask" takes the place of the first baking output field.
        source.GetLightData().m_BakingOutput.probeOcclusionLightIndex = c.mask;
        std::unique_ptr<StoredObject> stored = StoreObject(source);
        const int64_t output = stored->FindNode("m_BakingOutput");
        const int64_t first = stored->FindNode("probeOcclusionLightIndex");
        ASSERT_GE(output, 0);
        ASSERT_GE(first, 0);
        // Both edits go together: the nested struct becomes version 1 and its first integer takes
        // the old field name. The bytes stay as they were written, so the mask is read from where
        // the index was stored.
        stored->SetVersion(output, 1);
        stored->Rename(first, "lightmapBakeMask");
        Light& target = LoneLight();
        // Starts from the opposite of the expected flag, so a load that never writes isBaked fails
        // the test.
        target.GetLightData().m_BakingOutput.isBaked = !c.baked;
        ASSERT_TRUE(LoadObject(target, *stored, true));
        const LightBakingOutput& loaded = target.GetLightData().m_BakingOutput;
        EXPECT_EQ(c.bakeType, loaded.lightmapBakeType) << "mask " << c.mask;
        EXPECT_EQ(c.mixedMode, loaded.mixedLightingMode) << "mask " << c.mask;
        EXPECT_EQ(c.baked, loaded.isBaked) << "mask " << c.mask;
        // The mask occupied this field's bytes, yet it must not show up here as an index: with
        // mask 4 the result is still -1, not 4.
        EXPECT_EQ(-1, loaded.probeOcclusionLightIndex);
    }
}

TEST_F(LightTest, CurrentDataStillLoadsItsColorDespiteTheRename)
{
    Light& source = LoneLight();
    source.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    // The tree is left unedited, so the plain and the converting reader must agree on the same
    // bytes.
    for (bool converting : {false, true})
    {
        Light& target = LoneLight();
        ASSERT_TRUE(LoadObject(target, *stored, converting));
        // The channels hold different values, so a swapped or shifted channel shows up. These
        // fractions are exact in a float, which allows a plain equality check.
        EXPECT_EQ(0.5f, target.GetLightData().m_Color.g) << converting;
        EXPECT_EQ(0.75f, target.GetLightData().m_Color.b) << converting;
    }
}

TEST_F(LightTest, TruncatedDataFailsCleanly)
{
    // Lights without game objects: the component's own reference is not what is tested here.
    Light& source = LoneLight();
    std::unique_ptr<StoredObject> stored = StoreObject(source);
    const uint64_t length = stored->stream.GetFileLength();
    // Above 16 bytes, half the length is at least 8, so the cut data is neither empty nor
    // complete.
    ASSERT_GT(length, 16u);
    for (bool converting : {false, true})
    {
        Light& target = LoneLight();
        // The blocks still hold all the bytes, but the reader is told that only the first half
        // exists.
        MemoryCacherReadBlocks blocks(stored->stream.GetCacheBlocks(), static_cast<int32_t>(length / 2),
                                      BlockMemoryCacheWriter::kBlockSize);
        if (converting)
        {
            ConvertingReadTransfer read;
            read.Init(stored->tree.Root(), 0, length / 2, 0, kMemTempAlloc).Init(&blocks, 0, length / 2);
            target.Transfer(read);
            read.GetCachedReader().End();
        }
        else
        {
            BinaryStreamReadTransfer read(0);
            read.GetCachedReader().Init(&blocks, 0, length / 2);
            target.Transfer(read);
            EXPECT_TRUE(read.GetCachedReader().IsOutOfBounds());
            read.GetCachedReader().End();
        }
        // Fields past the cut may hold anything the reader left in them. The consistency check has
        // to bring the spot angle back to at least 1 whichever reader was used.
        target.CheckConsistency();
        EXPECT_GE(target.GetLightData().m_SpotAngle, 1.0f);
    }
}

TEST_F(LightTest, ChangingTheColorWhileARecordHoldsTheBlockCopiesIt)
{
    Light& light = NewLight();
    light.SetColor(ColorRGBAf(1, 0, 0, 1));
    VisibleLightSet set;
    VisibleLightData record = {};
    record.light = &light.GetLightData();
    set.Append(record);
    // One reference belongs to the light and the other to the record appended to the set.
    EXPECT_EQ(2, light.GetLightData().GetRefCount());

    // The block is shared at this point, so the setter must give the light a block of its own. The
    // record keeps the red one, and the light's new green block has a single holder.
    light.SetColor(ColorRGBAf(0, 1, 0, 1));
    EXPECT_NE(set.records[0].light, &light.GetLightData());
    EXPECT_EQ(1.0f, set.records[0].light->m_Color.r);
    EXPECT_EQ(0.0f, set.records[0].light->m_Color.g);
    EXPECT_EQ(1.0f, light.GetLightData().m_Color.g);
    EXPECT_EQ(1, light.GetLightData().GetRefCount());
    // Without another holder the block is changed in place.
    SharedLightState* own = &light.GetLightData();
    // A negative intensity is clamped, so -3 is stored as 0.
    light.SetIntensity(-3.0f);
    EXPECT_EQ(own, &light.GetLightData());
    EXPECT_EQ(0.0f, light.GetLightData().m_Intensity);
}

TEST_F(LightTest, HaloFollowsActivationAndSize)
{
    Light& light = NewLight();
    GameObject& gameObject = *light.Vuruz::Component::GetGameObjectPtr();
    // Deactivated first, so that setting the range and asking for a halo cannot create one yet.
    // The handle stays 0 until the object is activated again.
    gameObject.SetActive(false);
    light.SetRange(4.0f);
    light.SetDrawHalo(true);
    EXPECT_EQ(0, light.GetHaloHandle());
    gameObject.SetActive(true);
    ASSERT_NE(0, light.GetHaloHandle());
    const HaloRecord* halo = GetHaloManagerPtr()->FindHalo(light.GetHaloHandle());
    ASSERT_NE(nullptr, halo);
    EXPECT_FLOAT_EQ(0.5f * 4.0f, halo->size); // no render settings: strength 0.5
    gameObject.SetActive(false);
    EXPECT_EQ(0, light.GetHaloHandle());
    // Deactivation must take the light off the manager's list as well as drop its halo.
    EXPECT_EQ(nullptr, GetLightManagerPtr()->GetFirstLight());
}

// An unload deletes a light without deactivating it first: the manager's list must not keep it.
TEST_F(LightTest, ALightDeletedWhileListedLeavesTheManagersList)
{
    Light& light = LoneLight();
    // A lone light is never activated, so it is put on the list directly. That leaves deletion as
    // the only thing that can take it off.
    light.AddToManager();
    ASSERT_EQ(&light, GetLightManagerPtr()->GetFirstLight());
    DeleteObject(&light);
    EXPECT_EQ(nullptr, GetLightManagerPtr()->GetFirstLight());
    EXPECT_EQ(0, GetLightManagerPtr()->GetLightCount());
}

TEST_F(LightTest, CameraCullingListsTheManagersLightsInOrder)
{
    ScopedCullingJobQueue jobs;
    Light& sun = NewLight("Sun");
    sun.SetType(kLightDirectional);
    Light& lamp = NewLight("Lamp");
    lamp.SetRange(2.0f);
    Transform* lampTransform = lamp.GetTransformPtr();
    ASSERT_NE(nullptr, lampTransform);
    // With range 2 the lamp reaches from z -7 to -3, in front of a camera that looks along
    // negative z and sees from 0.3 to 100.
    lampTransform->SetPosition(Vector3f(0, 0, -5));
    Light& away = NewLight("Away");
    // At z 500 this light lies behind the camera, and a range of 2 cannot bring it into view.
    away.GetTransformPtr()->SetPosition(Vector3f(0, 0, 500));
    away.SetRange(2.0f);

    CullingSetup setup = {};
    setup.parameters.cullingMask = 0xFFFFFFFFu;
    setup.parameters.sceneCullingMask = 1;
    setup.viewDirection = Vector3f(0, 0, -1);
    setup.cameraNear = 0.3f;
    setup.cameraFar = 100.0f;
    setup.worldToClip.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    CullResults results;
    results.cullLights = true;
    results.cullingParameters = setup.parameters;
    // The planes go into the copy held by the results, so this must follow the assignment above,
    // which would otherwise overwrite them.
    ExtractFrustumPlanes(setup.worldToClip, results.cullingParameters.cullingPlanes);
    results.cullingParameters.cullingPlaneCount = kPlaneFrustumCount;
    CullLightsAndProbesForCamera(NewCamera("Camera"), setup, results);
    // Culling finishes in jobs, so the visible lights may be read only after this wait.
    SyncFence(results.lightCullingDoneFence);
    const VisibleLightSet& lights = results.visibleLights;
    ASSERT_EQ(2u, lights.GetCount());
    EXPECT_EQ(&sun.GetLightData(), lights.records[0].light);
    // The sun takes record 0 and the point lights start after the directional ones, which puts the
    // lamp in record 1.
    EXPECT_EQ(&lamp.GetLightData(), lights.records[lights.GetFirstPoint()].light);
    // The record took the lamp's moved transform.
    EXPECT_FLOAT_EQ(-5.0f, lights.records[1].position.z);
}

TEST_F(LightTest, TheSunIsTheNamedLightOrElseTheBrightestDirectionalOne)
{
    RenderSettings& settings = *static_cast<RenderSettings*>(Produce(
        RenderSettings::GetStaticType(), RenderSettings::GetStaticType(), 0, kMemBaseObject, kCreateObjectDefault));
    settings.ResetFields();
    EXPECT_EQ(nullptr, settings.GetSun());

    Light& point = NewLight("Point");
    point.SetType(kLightPoint);
    // Brighter than either directional light below, so a choice made by intensity alone would
    // wrongly pick this one.
    point.SetIntensity(8.0f);
    EXPECT_EQ(nullptr, settings.GetSun()); // only directional lights stand in for the sun

    Light& dim = NewLight("Dim");
    dim.SetType(kLightDirectional);
    dim.SetIntensity(0.5f);
    Light& bright = NewLight("Bright");
    bright.SetType(kLightDirectional);
    bright.SetIntensity(2.0f);
    EXPECT_EQ(&bright, settings.GetSun());

    // The named light wins although it is fainter, 0.5 against 2.
    settings.SetSun(dim.GetInstanceID());
    EXPECT_EQ(&dim, settings.GetSun());
    // A name that is no light falls back to the brightest one.
    settings.SetSun(settings.GetInstanceID());
    EXPECT_EQ(&bright, settings.GetSun());
}

// Asked for active lights only, a directional light too faint for culling is passed over; no scene
// in the mask finds nothing.
TEST_F(LightTest, TheBrightestActiveDirectionalLightSkipsLightsCullingWouldSkip)
{
    Light& faint = NewLight("Faint");
    faint.SetType(kLightDirectional);
    faint.SetIntensity(0.0005f);
    // All three calls see the same single light, so the different results come from the arguments
    // alone.
    EXPECT_EQ(&faint, FindBrightestDirectionalLight(false, 1));
    EXPECT_EQ(nullptr, FindBrightestDirectionalLight(true, 1));
    EXPECT_EQ(nullptr, FindBrightestDirectionalLight(false, 0));
}
