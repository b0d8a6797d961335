/*
 * Checks how the material manager hands out derived materials: stencil copies for masked text,
 * fallback copies that pair a source's look with a target's atlas, and preset copies. The manager
 * keeps its records in static state, so the fixture resets it around each test. Tests build
 * materials from small property-only shaders and masks from chains of image objects, then compare
 * the returned pointers to see whether a copy is shared. Stencil copies end with their last
 * release, while fallback copies wait for a render event.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/UIStencilPropertyNames.h"
#include "Tests/Fixtures/Shaders/TestShaders.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Typeset/TypesetUIFixture.h"
#include "Typeset/MaterialManager.h"
#include "UI/Widgets/Mask.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/Shader.h"
#include "VuruzEngine/UIModule/Canvas.h"

namespace
{
class MaterialManagerTest : public TypesetUITest
{
protected:
    void SetUp() override
    {
        TypesetUITest::SetUp();
        // The manager's records are static and outlive a test, so a copy left by an earlier test
        // could otherwise be found and shared here. TearDown resets again while the base fixture
        // still exists.
        TYP_MaterialManager_ResetForTests();
    }
    void TearDown() override
    {
        TYP_MaterialManager_ResetForTests();
        TypesetUITest::TearDown();
    }
    // A material of a distance-field-like shader (gradient scale and stencil) or of a plain one.
    VuruzEngine_Material* NewMaterial(bool distanceField, float gradientScale = 5.0f)
    {
        // The comparison starts at 8 and the reference at 0, so a test can tell an untouched
        // material from a stencil copy, where the comparison becomes 4.
        std::vector<TestShaderProperty> properties = {{"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0},
                                                      {kUIStencilRefProperty, SerializedProperty::kFloat, 0, 0, 0, 0},
                                                      {kUIStencilCompProperty, SerializedProperty::kFloat, 8, 0, 0, 0}};
        // The rest of the managed UI's stencil state, which its masks write.
        for (const char* name : {kUIStencilOpProperty, kUIStencilReadMaskProperty, kUIStencilWriteMaskProperty,
                                 kUIColorMaskProperty})
            properties.push_back({name, SerializedProperty::kFloat, 0, 0, 0, 0});
        // One value goes into all five atlas-related properties, so a test can tell by a single
        // number which material they were taken from.
        if (distanceField)
            for (const char* name : {"_GradientScale", "_WeightNormal", "_WeightBold", "_AtlasWidth", "_AtlasHeight"})
                properties.push_back({name, SerializedProperty::kFloat, gradientScale, 0, 0, 0});
        Shader& shader = MakePropertyTestShader(distanceField ? "Distance" : "Plain", properties);
        // Both the shader and the material are put in m_Objects by instance ID, so the fixture can
        // find them again.
        m_Objects.push_back(shader.GetInstanceID());
        auto* material = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
        Material_ctor(material, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
        m_Objects.push_back(IdOf(material));
        return material;
    }
    VuruzEngine_Material* WithAtlas(VuruzEngine_Material* material, VuruzEngine_Texture2D* atlas)
    {
        // A fallback is shared by the texture in this slot, so two materials given the same atlas
        // here count as one target for it.
        Material_SetTexture(material, scripting_string_new("_MainTex"), reinterpret_cast<VuruzEngine_Texture*>(atlas));
        return material;
    }
    static float FloatOf(VuruzEngine_Material* material, const char* name)
    {
        return Material_GetFloat(material, scripting_string_new(name));
    }
    static int32_t StencilRecords()
    {
        // The class initializer must have run before the statics are read, since a test may ask
        // for the count before a manager call has set up the list.
        scripting_runtime_class_init(VO2ROD_CLASS(Typeset_TYP_MaterialManager));
        return List_get_Count(VO2ROD_STATICS(Typeset_TYP_MaterialManager)->m_StencilMaterials);
    }
    // Objects each under the last, the first on the canvas; the first `masks` carry a mask.
    std::vector<GameObject*> Chain(size_t levels, size_t masks)
    {
        std::vector<GameObject*> objects;
        GameObject* parent = nullptr;
        // The bound is inclusive, so levels + 1 objects are made and the last one has exactly
        // `levels` objects above it. With Chain(2, 3) all three objects carry a mask, the last one
        // included.
        for (size_t i = 0; i <= levels; ++i)
        {
            GameObject* go = nullptr;
            // A null parent puts the first image on the canvas; later ones go under the object
            // made just before.
            NewImage(parent, &go);
            if (i < masks)
                Add<VuruzEngine_UI_Mask>(*go, VO2ROD_CLASS(VuruzEngine_UI_Mask));
            objects.push_back(go);
            parent = go;
        }
        return objects;
    }
    static VuruzEngine_GameObject* Managed(GameObject* go)
    {
        return reinterpret_cast<VuruzEngine_GameObject*>(Wrap(go));
    }
};

TEST_F(MaterialManagerTest, TwoTextsUnderOneMaskShareOneStencilCopyUntilTheSecondRelease)
{
    VuruzEngine_Material* font = NewMaterial(true);
    std::vector<GameObject*> chain = Chain(1, 1);
    GameObject* second = nullptr;
    // A sibling of chain[1] under the same masked parent, so both texts should get the same id.
    NewImage(chain[0], &second);
    const int32_t firstId = TYP_MaterialManager_GetStencilId(Managed(chain[1]));
    const int32_t secondId = TYP_MaterialManager_GetStencilId(Managed(second));
    ASSERT_EQ(1, firstId);
    ASSERT_EQ(1, secondId);
    // Each call takes one use of the copy, even when it returns a material that already exists.
    // The two calls therefore need two releases.
    VuruzEngine_Material* a = TYP_MaterialManager_GetStencilMaterial(font, firstId);
    VuruzEngine_Material* b = TYP_MaterialManager_GetStencilMaterial(font, secondId);
    ASSERT_EQ(a, b);
    EXPECT_NE(font, a);
    // The copy carries the id as its reference and 4 as its comparison, while the font material
    // keeps its 8.
    EXPECT_EQ(1.0f, FloatOf(a, kUIStencilRefProperty));
    EXPECT_EQ(4.0f, FloatOf(a, kUIStencilCompProperty));
    EXPECT_EQ(8.0f, FloatOf(font, kUIStencilCompProperty)) << "the base is left alone";
    EXPECT_EQ(2, List_get_Item(VO2ROD_STATICS(Typeset_TYP_MaterialManager)->m_StencilMaterials, 0)->useCount);
    EXPECT_EQ(font, TYP_MaterialManager_GetBaseMaterial(a));
    // This adds a second record under id 3 that is not released here, which is why one record is
    // still counted at the end.
    EXPECT_NE(a, TYP_MaterialManager_GetStencilMaterial(font, 3)) << "another id, another copy";
    // The first release lowers the use count from 2 to 1 and the copy stays. The second brings it
    // to 0, which destroys the copy and drops its record at once.
    TYP_MaterialManager_ReleaseStencilMaterial(a);
    EXPECT_FALSE(IsDestroyed(a));
    TYP_MaterialManager_ReleaseStencilMaterial(a);
    EXPECT_TRUE(IsDestroyed(a));
    EXPECT_EQ(1, StencilRecords());
}

TEST_F(MaterialManagerTest, ABaseWithoutAStencilPropertyComesBackWithAWarning)
{
    // Built by hand because NewMaterial gives even its plain shader the stencil properties.
    Shader& shader = MakePropertyTestShader("Bare", {{"_MainTex", SerializedProperty::kTexture, 0, 0, 0, 0}});
    m_Objects.push_back(shader.GetInstanceID());
    auto* bare = reinterpret_cast<VuruzEngine_Material*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Material)));
    Material_ctor(bare, reinterpret_cast<VuruzEngine_Shader*>(GetOrCreateScriptingWrapper(&shader)));
    m_Objects.push_back(IdOf(bare));
    // Capturing starts after the material is made, so the single record counted below comes from
    // the stencil request.
    CapturedLogRecords logs;
    EXPECT_EQ(bare, TYP_MaterialManager_GetStencilMaterial(bare, 1));
    EXPECT_EQ(1u, logs.Records().size());
    EXPECT_EQ(0, StencilRecords());
}

struct StencilIdCase
{
    size_t levels;
    size_t masks;
    int32_t expected;
};

TEST_F(MaterialManagerTest, TheStencilIdHasOneBitPerMaskedLevelAboveUpToEight)
{
    // With n masks above the object the id is (1 << n) - 1: two masks give 3. The row {3, 2, 3}
    // shows that an unmasked level adds no bit, and nine masks still give 255, the value for
    // eight.
    const StencilIdCase cases[] = {{1, 0, 0}, {1, 1, 1}, {2, 2, 3}, {3, 2, 3}, {8, 8, 255}, {9, 9, 255}};
    for (const StencilIdCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.masks << " masks over " << c.levels << " levels");
        std::vector<GameObject*> chain = Chain(c.levels, c.masks);
        // The last object of the chain has no mask of its own in these rows, as masks never
        // exceeds levels.
        EXPECT_EQ(c.expected, TYP_MaterialManager_GetStencilId(Managed(chain.back())));
    }
}

TEST_F(MaterialManagerTest, TheObjectsOwnMaskAndMasksAboveASortingCanvasDoNotCount)
{
    // All three objects are masked. Seen from chain[2] the two above it count, giving 3 and not
    // the 7 that its own mask would add.
    std::vector<GameObject*> chain = Chain(2, 3);
    EXPECT_EQ(3, TYP_MaterialManager_GetStencilId(Managed(chain[2]))) << "its own mask is not counted";
    // The canvas hangs below two masked objects, so an id of 0 shows that the walk up the parents
    // ends at the canvas that overrides sorting. This holds for the canvas object itself and for a
    // child of it.
    UI::Canvas& sorting = NewCanvas("Sorting", 0, chain[1]);
    auto* canvas = reinterpret_cast<VuruzEngine_Canvas*>(Wrap(&sorting));
    Canvas_set_overrideSorting(canvas, true);
    GameObject* text = nullptr;
    NewImage(&sorting.GetGameObject(), &text);
    EXPECT_EQ(0, TYP_MaterialManager_GetStencilId(Managed(&sorting.GetGameObject())));
    EXPECT_EQ(0, TYP_MaterialManager_GetStencilId(Managed(text)));
}

TEST_F(MaterialManagerTest, SettingStencilPropertiesWritesTheComparisonByTheId)
{
    VuruzEngine_Material* material = NewMaterial(false);
    // The material is written in place and returned, with no copy made. Id 0 means unmasked and
    // gives comparison 8; id 5 gives 4.
    for (int32_t id : {0, 5})
    {
        EXPECT_EQ(material, TYP_MaterialManager_SetStencilProperties(material, id));
        EXPECT_EQ(static_cast<float>(id), FloatOf(material, kUIStencilRefProperty));
        EXPECT_EQ(id == 0 ? 8.0f : 4.0f, FloatOf(material, kUIStencilCompProperty)) << id;
    }
}

TEST_F(MaterialManagerTest, FallbackCopiesAreSharedPerSourceAndAtlas)
{
    VuruzEngine_Texture2D* atlas = NewTexture(4, 4);
    VuruzEngine_Material* source = NewMaterial(true, 5.0f);
    VuruzEngine_Material* target = WithAtlas(NewMaterial(true, 9.0f), atlas);
    // A different material with the same texture as target, so getting the same copy back shows
    // that the atlas decides and not the target's identity.
    VuruzEngine_Material* sameAtlas = WithAtlas(NewMaterial(true, 9.0f), atlas);
    VuruzEngine_Material* fallback = TYP_MaterialManager_GetFallbackMaterial(source, target);
    EXPECT_EQ(fallback, TYP_MaterialManager_GetFallbackMaterial(source, sameAtlas));
    // The source holds 5 and the target 9, so 9 in the copy shows which side the gradient scale
    // came from.
    EXPECT_EQ(9.0f, FloatOf(fallback, "_GradientScale")) << "the atlas values come from the target";
    EXPECT_EQ(reinterpret_cast<VuruzEngine_Texture*>(atlas),
              Material_GetTexture(fallback, scripting_string_new("_MainTex")));
    VuruzEngine_Material* other = WithAtlas(NewMaterial(true), NewTexture(4, 4));
    EXPECT_NE(fallback, TYP_MaterialManager_GetFallbackMaterial(source, other));
    // This source has no gradient scale property. Its atlas is the same as the target's, yet it
    // must not get the copy made for the distance-field source.
    VuruzEngine_Material* plain = WithAtlas(NewMaterial(false), atlas);
    VuruzEngine_Material* copyOfTarget = TYP_MaterialManager_GetFallbackMaterial(plain, target);
    EXPECT_NE(fallback, copyOfTarget);
    EXPECT_EQ(9.0f, FloatOf(copyOfTarget, "_GradientScale")) << "a plain source gives a copy of the target";
}

TEST_F(MaterialManagerTest, APresetCopyKeepsTheDestinationsAtlasAndItsAtlasValues)
{
    VuruzEngine_Texture2D* atlas = NewTexture(4, 4);
    VuruzEngine_Material* preset = WithAtlas(NewMaterial(true, 5.0f), NewTexture(4, 4));
    // The destination still has 0 here, so finding 3 in it afterwards shows that the preset's
    // value was copied.
    Material_SetFloat(preset, scripting_string_new(kUIStencilRefProperty), 3.0f);
    VuruzEngine_Material* destination = WithAtlas(NewMaterial(true, 9.0f), atlas);
    TYP_MaterialManager_CopyMaterialPresetProperties(preset, destination);
    EXPECT_EQ(3.0f, FloatOf(destination, kUIStencilRefProperty)) << "the preset's look";
    // Both materials have these properties, 5 in the preset and 9 in the destination, so a value
    // that was copied over would show as 5.
    for (const char* kept : {"_GradientScale", "_WeightNormal", "_WeightBold", "_AtlasWidth", "_AtlasHeight"})
        EXPECT_EQ(9.0f, FloatOf(destination, kept)) << kept;
    EXPECT_EQ(reinterpret_cast<VuruzEngine_Texture*>(atlas),
              Material_GetTexture(destination, scripting_string_new("_MainTex")));
}

TEST_F(MaterialManagerTest, RenderingMaterialPassesThroughTheGraphicsModifiers)
{
    VuruzEngine_Material* font = NewMaterial(true);
    GameObject* go = nullptr;
    auto* graphic = reinterpret_cast<VuruzEngine_UI_MaskableGraphic*>(NewImage(nullptr, &go));
    EXPECT_EQ(font, TYP_MaterialManager_GetMaterialForRendering(graphic, font)) << "no modifier";
    // A null base material passes through as null when the object has no modifier.
    EXPECT_EQ(nullptr, TYP_MaterialManager_GetMaterialForRendering(graphic, nullptr));
    // The mask sits on the graphic's own object, where it takes part as a modifier of the
    // graphic's material.
    auto* mask = Add<VuruzEngine_UI_Mask>(*go, VO2ROD_CLASS(VuruzEngine_UI_Mask));
    VuruzEngine_Material* masked = TYP_MaterialManager_GetMaterialForRendering(graphic, font);
    EXPECT_NE(font, masked);
    // Asking the mask again for the same base returns the same pointer, so the rendering path used
    // the mask's result and made no further copy.
    EXPECT_EQ(Mask_GetModifiedMaterial(mask, font), masked) << "the mask's shared stencil copy";
}

// Releases only queue the copy; the render events destroy what is still unheld.
TEST_F(MaterialManagerTest, AReleasedFallbackDiesAtTheNextRenderEventUnlessTakenAgainFirst)
{
    // One source serves every copy below. They stay distinct because each target brings a new
    // atlas.
    VuruzEngine_Material* source = NewMaterial(true);
    struct Event
    {
        const char* what;
        void (*fire)();
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers that
    // Event holds.
    const Event events[] = {{"camera pre-render", [] { Camera_FireOnPreRender(nullptr); }},
                            {"canvas will-render", [] { Canvas_SendWillRenderCanvases(); }}};
    for (const Event& event : events)
    {
        SCOPED_TRACE(event.what);
        VuruzEngine_Material* released = TYP_MaterialManager_GetFallbackMaterial(source, WithAtlas(NewMaterial(true), NewTexture(4, 4)));
        VuruzEngine_Material* retaken = TYP_MaterialManager_GetFallbackMaterial(source, WithAtlas(NewMaterial(true), NewTexture(4, 4)));
        VuruzEngine_Material* neverHeld = TYP_MaterialManager_GetFallbackMaterial(source, WithAtlas(NewMaterial(true), NewTexture(4, 4)));
        // Both materials go from one reference to none and are queued. neverHeld skips this, so it
        // is not queued although its count is also none.
        for (VuruzEngine_Material* material : {released, retaken})
        {
            TYP_MaterialManager_AddFallbackMaterialReference(material);
            TYP_MaterialManager_ReleaseFallbackMaterial(material);
        }
        // Taken again before the event, so the queue still has an entry for a material in use, and
        // the event must leave it alone.
        TYP_MaterialManager_AddFallbackMaterialReference(retaken);
        EXPECT_FALSE(IsDestroyed(released)) << "not at the release";
        event.fire();
        EXPECT_TRUE(IsDestroyed(released));
        EXPECT_FALSE(IsDestroyed(retaken));
        EXPECT_FALSE(IsDestroyed(neverHeld));
        // Releasing it again puts it up for the next event, so having survived one event does not
        // protect it from later ones.
        TYP_MaterialManager_ReleaseFallbackMaterial(retaken);
        event.fire();
        EXPECT_TRUE(IsDestroyed(retaken));
        EXPECT_FALSE(IsDestroyed(neverHeld)) << "never referenced, never queued";
    }
}
} // namespace
