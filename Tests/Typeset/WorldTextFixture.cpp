/*
 * Sets up a synthetic font and a settings asset for tests of world-space text, and makes texts and
 * managed game objects for them. SetUp fills in the settings before it registers them as a
 * resource, so they are complete when the first text is made. Size parses a text on demand, which
 * lets a test read a character count without waiting for a regeneration.
 */
#include "Tests/Typeset/WorldTextFixture.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Runtime/Graphics/Mesh/MeshRenderer.h"
#include "Typeset/ResourcePaths.h"
#include "Typeset/TextInputParsing.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/RectTransform.h"
#include "VuruzEngine/CoreModule/Transform.h"

void WorldTextTest::SetUp()
{
    TypesetTest::SetUp();
    if (HasFatalFailure())
        return;
    // Keeps the mesh renderer's class (and its factory) in the program.
    ASSERT_GE(MeshRenderer::GetRegisteredCount(), 0);
    m_Font = MakeSyntheticFont("World", m_Made);
    m_Settings = TYP_Settings_New();
    TrackTestObject(m_Settings, m_Made);
    m_Settings->defaultFontAsset = m_Font;
    m_Settings->defaultFontSize = 10.0f;
    // The two ratios apply to the default size, so 10 gives an auto-sizing range from 5 to 20.
    m_Settings->autoSizeMinRatio = 0.5f;
    m_Settings->autoSizeMaxRatio = 2.0f;
    m_Settings->worldTextRectSize = VuruzEngine_Vector2{200.0f, 100.0f};
    m_Settings->wordWrapping = true;
    AddResource(kTYPSettingsResourcePath, m_Settings);
}

Typeset_Typeset* WorldTextTest::NewWorldText(const char* text, GameObject* parent, GameObject** made)
{
    GameObject& go = NewUIObject("World Text", nullptr, parent);
    if (made != nullptr)
        *made = &go;
    auto* world = reinterpret_cast<Typeset_Typeset*>(AddScript(go, VO2ROD_CLASS(Typeset_Typeset)));
    // The component is already awake at this point, so this replaces whatever it took on waking.
    world->base.m_isOrthographic = true;
    TYP_Text_set_text(&world->base, scripting_string_new(text));
    return world;
}

VuruzEngine_GameObject* WorldTextTest::NewManagedObject(const char* name, const std::vector<ScriptingClass*>& classes,
                                                        VuruzEngine_GameObject* parent)
{
    ScriptingArray* types = vo2rod_collections::NewArray<ScriptingObject*>(static_cast<int32_t>(classes.size()));
    for (size_t i = 0; i < classes.size(); ++i)
        vo2rod_collections::Elements<ScriptingObject*>(types)[i] = scripting_class_get_type_object(classes[i]);
    // The allocation runs no constructor. The explicit call below gives the object its name and
    // components, so its transform may be asked for only after that.
    auto* go = reinterpret_cast<VuruzEngine_GameObject*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_GameObject)));
    GameObject_ctor(go, scripting_string_new(name), types);
    if (parent != nullptr)
        Transform_SetParent(reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(go)),
                            reinterpret_cast<VuruzEngine_Transform*>(GameObject_get_transform(parent)), false);
    return go;
}

int32_t WorldTextTest::Size(Typeset_Typeset* text)
{
    TYP_Text_ParseInputText(&text->base);
    // The count is the one the parse has just stored; without the parse it would still belong to
    // the earlier text.
    return text->base.m_totalCharacterCount;
}

VuruzEngine_GameObject* WorldTextTest::ManagedGameObjectOf(void* component)
{
    return reinterpret_cast<VuruzEngine_GameObject*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(component)));
}
