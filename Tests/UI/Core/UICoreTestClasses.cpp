/*
 * Gives the test classes their bodies and describes them to the scripting runtime, so that the UI
 * library calls them through the same interfaces and overrides as its ordinary classes. Several
 * bodies append to the list behind UICoreCalls or to g_HeardColors, and the tests compare those
 * lists with the expected order. The class blocks tie method names and signatures to the functions
 * above them, so a function, its name and its signature strings have to change together. The lists
 * and g_TestGraphicVertexCount are global and outlive a test, so they have to be emptied or reset
 * between uses.
 */
#include "Tests/UI/Core/UICoreTestClasses.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "VuruzEngine/CoreModule/Component.h"

std::vector<std::string>& UICoreCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Zero keeps the base class's quad. TestGraphic_OnPopulateMesh reads it at each geometry build, so
// a change takes effect on the next rebuild.
int32_t g_TestGraphicVertexCount = 0;
std::vector<VuruzEngine_Color> g_HeardColors;

namespace
{
std::string Name(UICoreTests_Element* self)
{
    return scripting_string_to_utf8(self->name);
}

// Logs before acting, so that what the action causes follows the element's own entry: a refused
// registration reads "first 3", "refused".
void Element_Rebuild(UICoreTests_Element* self, int32_t stage)
{
    UICoreCalls().push_back(Name(self) + " " + std::to_string(stage));
    // Of the three layout stages only this one unregisters, so it happens once in a pass.
    if (stage == kPrelayout && self->unregistersDuringLayout != nullptr)
        CanvasUpdateRegistry_UnregisterForRebuild(self->unregistersDuringLayout);
    if (stage == kPreRender && self->registersDuringGraphics != nullptr)
        UICoreCalls().push_back(CanvasUpdateRegistry_TryRegisterForGraphicRebuild(self->registersDuringGraphics)
                                    ? "added"
                                    : "refused");
}
VuruzEngine_Transform* Element_get_transform(UICoreTests_Element* self)
{
    return self->target;
}
void Element_LayoutComplete(UICoreTests_Element* self)
{
    UICoreCalls().push_back(Name(self) + " layout complete");
}
void Element_GraphicUpdateComplete(UICoreTests_Element* self)
{
    UICoreCalls().push_back(Name(self) + " graphic complete");
}
bool Element_IsDestroyed(UICoreTests_Element* self)
{
    return self->destroyed;
}

// Static, so a delegate to it needs no target object.
void Element_HearColor(VuruzEngine_Color color)
{
    g_HeardColors.push_back(color);
}

void TestGraphic_ctor(UICoreTests_Graphic* self)
{
    Graphic_ctor(&self->base);
    // Set after the base constructor, which might otherwise overwrite it. With the flag off the
    // mesh is built through the VertexHelper form of OnPopulateMesh.
    self->base.useLegacyMeshGeneration = false;
}
void TestGraphic_UpdateGeometry(UICoreTests_Graphic* self)
{
    // Logged before the base call, so an update that raises still shows in the list.
    UICoreCalls().push_back("UpdateGeometry");
    Graphic_UpdateGeometry(&self->base);
}
void TestGraphic_UpdateMaterial(UICoreTests_Graphic* self)
{
    UICoreCalls().push_back("UpdateMaterial");
    Graphic_UpdateMaterial(&self->base);
}
void TestGraphic_OnPopulateMesh(UICoreTests_Graphic* self, VuruzEngine_UI_VertexHelper* vh)
{
    if (g_TestGraphicVertexCount == 0)
    {
        Graphic_OnPopulateMesh(&self->base, vh);
        return;
    }
    // The helper may still hold earlier vertices; clearing makes the total exactly the requested
    // count. No triangles are added, and vertex i lies at x = i, so 65000 vertices reach x =
    // 64999.
    VertexHelper_Clear(vh);
    for (int32_t i = 0; i < g_TestGraphicVertexCount; ++i)
        VertexHelper_AddVert(vh, VuruzEngine_Vector3{static_cast<float>(i), 0.0f, 0.0f}, VuruzEngine_Color32{},
                             VuruzEngine_Vector2{});
}

void Nothing(ScriptingObject*)
{
}

float ElementValue(UICoreTests_LayoutElement* self)
{
    // A NaN size stands for an element whose getter fails.
    if (self->value != self->value)
        RaiseCorlibException("System", "InvalidOperationException", "no size");
    return self->value;
}
int32_t ElementPriority(UICoreTests_LayoutElement* self)
{
    return self->priority;
}
} // namespace

// Fills in only the name and target. A test sets the other fields itself before it runs the pass
// that reads them.
UICoreTests_Element* NewElement(const char* name, VuruzEngine_Transform* target)
{
    auto* element = vo2rod_collections::NewObject<UICoreTests_Element>(VO2ROD_CLASS(UICoreTests_Element));
    element->name = scripting_string_new(name);
    element->target = target;
    return element;
}

VO2ROD_CLASS_BEGIN(UICoreTests_Element, VUZ_UI_CORE_TEST_IMAGE, "UICoreTests", "Element", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ICanvasElement");
    VO2ROD_FIELD(name, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(target, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(destroyed, "System.Boolean", kFieldAttrPublic);
    VO2ROD_FIELD(registersDuringGraphics, "VuruzEngine.UI.ICanvasElement", kFieldAttrPublic);
    VO2ROD_FIELD(unregistersDuringLayout, "VuruzEngine.UI.ICanvasElement", kFieldAttrPublic);
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    // The stage is an enum to the runtime and arrives in Element_Rebuild as its int32_t value.
    VO2ROD_METHOD("Rebuild", Element_Rebuild, "System.Void", "VuruzEngine.UI.CanvasUpdate", virt);
    VO2ROD_METHOD("get_transform", Element_get_transform, "VuruzEngine.Transform", "", virt | kMethodAttrSpecialName);
    VO2ROD_METHOD("LayoutComplete", Element_LayoutComplete, "System.Void", "", virt);
    VO2ROD_METHOD("GraphicUpdateComplete", Element_GraphicUpdateComplete, "System.Void", "", virt);
    VO2ROD_METHOD("IsDestroyed", Element_IsDestroyed, "System.Boolean", "", virt);
    // HeardColors in the tests finds this method by its name and its one parameter.
    VO2ROD_METHOD("HearColor", Element_HearColor, "System.Void", "VuruzEngine.Color",
                  kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UICoreTests_Graphic, VUZ_UI_CORE_TEST_IMAGE, "UICoreTests", "TestGraphic",
                   VO2ROD_DEF(VuruzEngine_UI_Graphic), kTypeAttrPublic)
    const uint32_t overrides = kMethodAttrFamily | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", TestGraphic_ctor, "System.Void", "", kMethodAttrPublic | kMethodAttrSpecialName);
    // These names and signatures match the base class's virtual methods; a method that matched
    // none would not be called in their place.
    VO2ROD_METHOD("UpdateGeometry", TestGraphic_UpdateGeometry, "System.Void", "", overrides);
    VO2ROD_METHOD("UpdateMaterial", TestGraphic_UpdateMaterial, "System.Void", "", overrides);
    VO2ROD_METHOD("OnPopulateMesh", TestGraphic_OnPopulateMesh, "System.Void", "VuruzEngine.UI.VertexHelper", overrides);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UICoreTests_Group, VUZ_UI_CORE_TEST_IMAGE, "UICoreTests", "Group",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutGroup");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("SetLayoutHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", Nothing, "System.Void", "", virt);
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(UICoreTests_LayoutElement, VUZ_UI_CORE_TEST_IMAGE, "UICoreTests", "LayoutElement",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutElement");
    VO2ROD_FIELD(value, "System.Single", kFieldAttrPublic);
    VO2ROD_FIELD(priority, "System.Int32", kFieldAttrPublic);
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    const uint32_t property = virt | kMethodAttrSpecialName;
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Nothing, "System.Void", "", virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", Nothing, "System.Void", "", virt);
    // The six size getters share ElementValue, so an element cannot answer one size differently
    // from another, and a NaN makes whichever size is asked first raise.
    VO2ROD_METHOD("get_minWidth", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_preferredWidth", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_flexibleWidth", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_minHeight", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_preferredHeight", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_flexibleHeight", ElementValue, "System.Single", "", property);
    VO2ROD_METHOD("get_layoutPriority", ElementPriority, "System.Int32", "", property);
VO2ROD_CLASS_END()
