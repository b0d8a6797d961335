/*
 * Follows a text component through its life: start up, change, queueing, regeneration, disabling.
 * A change marks the text and puts it on the update manager's rebuild queue, and Cull stands in
 * for the frame step that regenerates what is queued and empties the queue. Enabling queues a text
 * as well, so tests that count entries after a change call Cull first. Other tests skip the queue
 * and call the pre-render or forced update directly, using flags set by hand to see whether the
 * text was parsed.
 */
#include <gtest/gtest.h>
#include "Platform/VO2ROD/CorlibDelegateTypes.h"
#include "Platform/VO2ROD/CorlibList.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Tests/Platform/VO2ROD/TestClasses.h" // VUZ_TEST_IMAGE
#include "Tests/Runtime/Logging/TestLogRecorder.h"
#include "Tests/Typeset/WorldTextFixture.h"
#include "Typeset/EventManager.h"
#include "Typeset/ShaderUtilities.h"
#include "Typeset/SubMesh.h"
#include "Typeset/TextInfo.h"
#include "Typeset/TextMeasurement.h"
#include "Typeset/UpdateManager.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Material.h"
#include "VuruzEngine/CoreModule/Mesh.h"
#include "VuruzEngine/CoreModule/MeshFilter.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"
#include "VuruzEngine/UIModule/CanvasRenderer.h"

namespace
{
struct WorldTextTests_Listener
{
    ScriptingObject header;
};

// Outlives a single test, so it is reset just before the changes that are to be counted.
int s_TextChanges = 0;

// Ignores its argument, so a change of any text counts, not just the one under test.
void Listener_TextChanged(WorldTextTests_Listener*, ScriptingObject*)
{
    ++s_TextChanges;
}
} // namespace

// Registers the struct as a managed class, so that the delegate can find TextChanged by name and
// parameter count.
VO2ROD_CLASS_BEGIN(WorldTextTests_Listener, VUZ_TEST_IMAGE, "WorldTextTests", "Listener", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    VO2ROD_METHOD("TextChanged", Listener_TextChanged, "System.Void", "System.Object", kMethodAttrPublic);
VO2ROD_CLASS_END()

namespace
{
class WorldTextComponentTest : public WorldTextTest
{
protected:
    static int32_t Queued()
    {
        // The queue belongs to the shared update manager, so the number covers every queued text
        // and not one in particular.
        return List_get_Count(TYP_UpdateManager_get_instance()->m_GraphicRebuildQueue);
    }
    // What a frame does before its cameras cull.
    static void Cull()
    {
        TYP_UpdateManager_OnCameraPreCull(TYP_UpdateManager_get_instance(), nullptr);
    }
    static ScriptingObject* Find(void* component, ScriptingClass* klass)
    {
        return Component_GetComponent(reinterpret_cast<VuruzEngine_Component*>(component),
                                      scripting_class_get_type_object(klass));
    }
    static int32_t Id(const void* object)
    {
        return EngineObject_GetInstanceID(static_cast<VuruzEngine_Object*>(const_cast<void*>(object)));
    }
    static void SetEnabled(void* component, bool enabled)
    {
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(component), enabled);
    }
};

TEST_F(WorldTextComponentTest, StartUpGivesTheObjectItsRendererFilterMeshAndTheFontsMaterial)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    EXPECT_TRUE(text->base.m_isAwake);
    // Asks for the base class Renderer, which also matches the concrete renderer on the object.
    auto* renderer = reinterpret_cast<VuruzEngine_Renderer*>(Find(text, VO2ROD_CLASS(VuruzEngine_Renderer)));
    ASSERT_NE(nullptr, renderer);
    // Renderer and text both refer to the font's own material. A private instance would have a
    // different ID.
    EXPECT_EQ(Id(m_Font->base.material), Id(Renderer_get_sharedMaterial(renderer)));
    EXPECT_EQ(Id(m_Font->base.material), Id(text->base.m_fontSharedMaterial));
    EXPECT_NE(nullptr, Find(text, VO2ROD_CLASS(VuruzEngine_CanvasRenderer)));
    EXPECT_NE(nullptr, Find(text, VO2ROD_CLASS(VuruzEngine_MeshFilter)));
    EXPECT_NE(nullptr, text->base.m_mesh);
    // Enabling queued it once.
    EXPECT_EQ(1, Queued());
}

TEST_F(WorldTextComponentTest, TwoChangesInOneFrameRegenerateOnceBeforeTheCamerasCull)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    Cull();
    // Baseline: the first regeneration has cleared the flag, so what follows comes from the two
    // changes alone.
    ASSERT_FALSE(text->base.m_havePropertiesChanged);
    ScriptingObject* listener = scripting_object_new(VO2ROD_CLASS(WorldTextTests_Listener));
    System_MulticastDelegate* heard = ManagedDelegate::Create(
        VO2ROD_CLASS(System_Action_1_Object), listener,
        scripting_class_get_method_from_name(VO2ROD_CLASS(WorldTextTests_Listener), "TextChanged", 1));
    Typeset_TextEventList* changed = Typeset_EventManager_Events()->textChangedEvent;
    TextEventList_Add(changed, heard);
    s_TextChanges = 0;
    TYP_Text_set_fontSize(&text->base, 12.0f);
    TYP_Text_set_text(&text->base, scripting_string_new("Hi"));
    // The second setter finds the text already queued, so two changes leave one entry.
    EXPECT_EQ(1, Queued());
    Cull();
    // The event is shared between texts, so the listener comes off right after the regeneration
    // and does not hear later tests.
    TextEventList_Remove(changed, heard);
    EXPECT_EQ(1, s_TextChanges);
    EXPECT_EQ(0, Queued());
    EXPECT_FALSE(text->base.m_havePropertiesChanged);
    EXPECT_EQ(2, text->base.m_totalCharacterCount);
    // One layout pass, whose two quads reached the text's own mesh.
    EXPECT_EQ(1, text->base.m_autoSizeIterationCount);
    // Two visible characters at four vertices each. The mesh check below allows more, since a mesh
    // may keep room beyond the vertices in use.
    EXPECT_EQ(8, TYP_TextInfo_Meshes(text->base.m_textInfo)[0].vertexCount);
    EXPECT_LE(8, Mesh_get_vertexCount(text->base.m_mesh));
    // Queued again by the next change.
    TYP_Text_set_fontSize(&text->base, 11.0f);
    EXPECT_EQ(1, Queued());
}

TEST_F(WorldTextComponentTest, ARegenerationWithNothingChangedOnlyZeroesTheAutoSizeCounter)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    Cull();
    text->base.m_autoSizeIterationCount = 5;
    // Set by hand without marking a property change. A real regeneration would parse the text and
    // clear it, so finding it still true shows that the call stopped before parsing.
    text->base.m_isInputParsingRequired = true;
    Typeset_OnPreRenderObject(text);
    EXPECT_EQ(0, text->base.m_autoSizeIterationCount);
    EXPECT_TRUE(text->base.m_isInputParsingRequired);
}

TEST_F(WorldTextComponentTest, ForcingTheMeshRegeneratesAnInactiveTextWhateverTheFlag)
{
    for (bool flag : {false, true})
    {
        SCOPED_TRACE(flag);
        Typeset_Typeset* text = NewWorldText("Hello");
        // Disabling makes the text inactive, so the ordinary pre-render call below must leave the
        // parsing flag alone. That is the baseline for the forced update.
        SetEnabled(text, false);
        TYP_Text_set_text(&text->base, scripting_string_new("Hi"));
        text->base.m_isInputParsingRequired = true;
        Typeset_OnPreRenderObject(text);
        EXPECT_TRUE(text->base.m_isInputParsingRequired);
        Typeset_ForceMeshUpdate(text, flag);
        EXPECT_FALSE(text->base.m_isInputParsingRequired);
        EXPECT_EQ(2, text->base.m_totalCharacterCount);
        // The override that lets a forced update past the active check lasts for that call only.
        // Left on, it would let ordinary updates through on an inactive text.
        EXPECT_FALSE(text->base.m_ignoreActiveState);
    }
}

TEST_F(WorldTextComponentTest, AutoSizeStartsFromTheBaseSizeClampedToItsRange)
{
    struct Case
    {
        float base;
        float width; // roomy enough for the maximum, or too narrow even for the minimum
        float kept;
    };
    // With the range 5 to 20, a base of 50 starts at 20 and fits the wide box, so 20 is kept. A
    // base of 2 starts at 5, and though the box is too narrow, the size cannot go below the
    // minimum.
    for (const Case& c : {Case{50.0f, 200.0f, 20.0f}, Case{2.0f, 1.0f, 5.0f}})
    {
        SCOPED_TRACE(c.base);
        GameObject* go = nullptr;
        Typeset_Typeset* text = NewWorldText("Hello", nullptr, &go);
        RectOf(*go).SetSizeDelta(Vector2f(c.width, 100.0f));
        // The rectangle was resized directly, so the margins are computed again here for the
        // layout to see the new width.
        Typeset_ComputeMarginSize(text);
        TYP_Text_set_enableAutoSizing(&text->base, true);
        TYP_Text_set_fontSizeMin(&text->base, 5.0f);
        TYP_Text_set_fontSizeMax(&text->base, 20.0f);
        // Written straight to the field, so the base stays outside the range until the update
        // clamps it.
        text->base.m_fontSizeBase = c.base;
        Typeset_ForceMeshUpdate(text);
        EXPECT_EQ(c.kept, text->base.m_fontSize);
    }
}

TEST_F(WorldTextComponentTest, WithoutAnyFontTheTextStaysInertAndSaysSo)
{
    // Has to happen before the text is made, because start up looks for its font while
    // NewWorldText runs.
    m_Settings->defaultFontAsset = nullptr;
    TestLogRecorder log;
    Typeset_Typeset* text = NewWorldText("Hello");
    EXPECT_FALSE(text->base.m_isAwake);
    EXPECT_FALSE(log.Entries().empty());
    Cull();
    // Still waiting to be parsed, which shows that Cull regenerated nothing.
    EXPECT_TRUE(text->base.m_isInputParsingRequired);
    SetEnabled(text, false);
    // Enabling normally queues a text, but one that did not finish start up stays off the queue.
    SetEnabled(text, true);
    EXPECT_EQ(0, Queued());
}

TEST_F(WorldTextComponentTest, LayoutDirtyOnAnInactiveTextOnlyMarksThePreferredSizes)
{
    Typeset_Typeset* text = NewWorldText("Hello");
    Cull();
    SetEnabled(text, false);
    // Cleared by hand, so that a flag found true below was set by the call under test.
    text->base.m_isPreferredWidthDirty = text->base.m_isPreferredHeightDirty = false;
    text->base.m_isLayoutDirty = false;
    Typeset_SetLayoutDirty(text);
    EXPECT_TRUE(text->base.m_isPreferredWidthDirty && text->base.m_isPreferredHeightDirty);
    // The preferred sizes are marked whether or not the text is active, while the layout flags
    // wait for an active one.
    EXPECT_FALSE(text->base.m_isLayoutDirty || text->base.m_layoutAlreadyDirty);
}

TEST_F(WorldTextComponentTest, AChangeOnAChildRegeneratesTheWholeText)
{
    Typeset_TYP_FontAsset* fallback = MakeSyntheticFallbackFont(m_Made);
    m_Font->fallbackFontAssets = List_New<Typeset_TYP_FontAsset*>();
    List_Add(m_Font->fallbackFontAssets, fallback);
    Typeset_Typeset* text = NewWorldText("a\xCE\xB1");
    Cull();
    Typeset_TYP_SubMesh* child = Typeset_SubMeshAt(text, 1);
    ASSERT_NE(nullptr, child);
    ASSERT_EQ(0, Queued());
    // The fallback glyph's quad went to the child's own mesh.
    EXPECT_EQ(4, TYP_TextInfo_Meshes(text->base.m_textInfo)[1].vertexCount);
    EXPECT_LE(4, Mesh_get_vertexCount(TYP_SubMesh_get_mesh(child)));
    TYP_SubMesh_set_material(child, MakeTypesetTestMaterial("Other", {}, m_Made));
    // The new material is set on the child, yet it is the parent text that gets marked and queued.
    EXPECT_TRUE(text->base.m_havePropertiesChanged);
    EXPECT_EQ(1, Queued());
    // Disabling the text disables its children and takes it off the queue.
    SetEnabled(text, false);
    EXPECT_FALSE(Behaviour_get_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(child)));
    EXPECT_EQ(0, Queued());
}

TEST_F(WorldTextComponentTest, MaskTypesSwitchTheMaskKeywords)
{
    struct Case
    {
        int32_t type;
        bool soft, hard;
    };
    Typeset_Typeset* text = NewWorldText("Hello");
    // Taken before the first mask change. The keywords are later read from this same material, so
    // SetMask has to work on the shared one and not on an instance.
    VuruzEngine_Material* material = text->base.m_fontSharedMaterial;
    auto has = [&](int32_t keyword) { return TYP_ShaderUtilities_HasKeyword(material, keyword); };
    // The cases run in turn on one material, so each must also undo the one before: going from 3
    // to 1 has to clear the soft keyword as well as set the hard one.
    for (const Case& c : {Case{2, true, false}, Case{3, true, false}, Case{1, false, true}, Case{0, false, false}})
    {
        SCOPED_TRACE(c.type);
        Typeset_SetMask(text, c.type);
        EXPECT_EQ(c.soft, has(kTYPShaderName_KeywordMaskSoft));
        EXPECT_EQ(c.hard, has(kTYPShaderName_KeywordMaskHard));
        EXPECT_FALSE(has(kTYPShaderName_KeywordMaskTex));
    }
}

TEST_F(WorldTextComponentTest, BoundsWithNothingVisibleAreEmpty)
{
    Typeset_Typeset* text = NewWorldText("   ");
    Size(text);
    // Set by hand so that the bounds are taken over the three spaces. With a count of zero there
    // would be nothing to skip and the test would show little.
    text->base.m_textInfo->characterCount = 3;
    const VuruzEngine_Bounds bounds = TYP_Text_GetTextBounds(&text->base);
    EXPECT_EQ(0.0f, bounds.m_Extent.x);
    EXPECT_EQ(0.0f, bounds.m_Extent.y);
    EXPECT_EQ(0.0f, TYP_Text_GetRenderedValues(&text->base).x);
}
} // namespace
