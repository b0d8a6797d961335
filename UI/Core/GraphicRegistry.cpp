/*
 * Keeps, per canvas, the set of graphics registered with it, and hands that set to whoever asks
 * for the canvas. One registry object is created on first use, after class initialisation has made
 * the shared empty list. Registering a graphic extends the canvas's list or starts one,
 * unregistering removes it again, and lookup returns the live list rather than a copy. The class
 * block at the end describes the fields and methods to the scripting runtime.
 */
#include "UI/Core/GraphicRegistry.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "UI/EventSystems/UIBehaviour.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
typedef VuruzEngine_UI_GraphicRegistry Registry;

// Gives the list class for both the shared empty list and the per-canvas lists, so callers get the
// same type either way.
const UniqueListInstance s_GraphicList{"VuruzEngine.UI.Graphic"};

// Runs the class constructor if it is still due, so s_EmptyList is set before anyone reads it.
VuruzEngine_UI_GraphicRegistry_StaticFields* Statics()
{
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_UI_GraphicRegistry));
    return VO2ROD_STATICS(VuruzEngine_UI_GraphicRegistry);
}

// Takes the statics directly, since it runs as part of the initialisation that Statics() asks for.
void GraphicRegistry_cctor()
{
    VO2ROD_STATICS(VuruzEngine_UI_GraphicRegistry)->s_EmptyList = UniqueList_New(s_GraphicList.Class());
}

void GraphicRegistry_ctor(Registry* self)
{
    self->m_Graphics = Dictionary_New<ScriptingObject*, ScriptingObject*>();
}

// Keeps the address unchanged, so value must point at the start of a managed object.
ScriptingObject* Object(const void* value)
{
    return static_cast<ScriptingObject*>(const_cast<void*>(value));
}
} // namespace

VuruzEngine_UI_GraphicRegistry* GraphicRegistry_get_instance()
{
    VuruzEngine_UI_GraphicRegistry_StaticFields* statics = Statics();
    if (statics->s_Instance == nullptr)
    {
        auto* registry = vo2rod_collections::NewObject<Registry>(VO2ROD_CLASS(VuruzEngine_UI_GraphicRegistry));
        GraphicRegistry_ctor(registry);
        statics->s_Instance = registry;
    }
    return statics->s_Instance;
}

void GraphicRegistry_RegisterGraphicForCanvas(VuruzEngine_Canvas* c, VuruzEngine_UI_Graphic* graphic)
{
    if (!UIExists(c))
        return;
    Registry* self = GraphicRegistry_get_instance();
    ScriptingObject* graphics = nullptr;
    if (Dictionary_TryGetValue(self->m_Graphics, Object(c), &graphics))
    {
        // Registering the same graphic again leaves a single entry.
        UniqueList_AddUnique(reinterpret_cast<VuruzEngine_UI_UniqueList*>(graphics), Object(graphic));
        return;
    }
    VuruzEngine_UI_UniqueList* created = UniqueList_New(s_GraphicList.Class());
    // A new list is empty, so no duplicate check is needed here.
    UniqueList_Add(created, Object(graphic));
    Dictionary_Add(self->m_Graphics, Object(c), Object(created));
}

void GraphicRegistry_UnregisterGraphicForCanvas(VuruzEngine_Canvas* c, VuruzEngine_UI_Graphic* graphic)
{
    if (!UIExists(c))
        return;
    Registry* self = GraphicRegistry_get_instance();
    ScriptingObject* found = nullptr;
    if (!Dictionary_TryGetValue(self->m_Graphics, Object(c), &found))
        return;
    auto* graphics = reinterpret_cast<VuruzEngine_UI_UniqueList*>(found);
    UniqueList_Remove(graphics, Object(graphic));
    // Dropping the empty list keeps the rule that an entry means at least one graphic. With
    // graphics A and B, removing A leaves a count of 1 and the entry stays; removing B gives 0 and
    // the entry goes. A later registration then starts a new list, so a list fetched earlier no
    // longer follows the canvas.
    if (UniqueList_get_Count(graphics) == 0)
        Dictionary_Remove(self->m_Graphics, Object(c));
}

VuruzEngine_UI_UniqueList* GraphicRegistry_GetGraphicsForCanvas(VuruzEngine_Canvas* canvas)
{
    Registry* self = GraphicRegistry_get_instance();
    ScriptingObject* graphics = nullptr;
    // A null canvas skips the lookup and gets the shared empty list, so the result can be read
    // without a null test.
    if (canvas != nullptr && Dictionary_TryGetValue(self->m_Graphics, Object(canvas), &graphics))
        return reinterpret_cast<VuruzEngine_UI_UniqueList*>(graphics);
    return Statics()->s_EmptyList;
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_GraphicRegistry, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "GraphicRegistry",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(m_Graphics, "System.Collections.Generic.Dictionary`2<System.Object,System.Object>",
                 kFieldAttrPrivate | kFieldAttrInitOnly);
    // Inside this block the name means the struct and hides the function Statics() above.
    typedef VuruzEngine_UI_GraphicRegistry_StaticFields Statics;
    // Not init-only, unlike s_EmptyList, because get_instance assigns it after the class
    // constructor has run.
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "VuruzEngine.UI.GraphicRegistry", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_STATIC_FIELD(Statics, s_EmptyList, "VuruzEngine.UI.UniqueList`1<VuruzEngine.UI.Graphic>",
                        kFieldAttrPrivate | kFieldAttrStatic | kFieldAttrInitOnly);
    builder.ClassConstructor(&GraphicRegistry_cctor);
    const uint32_t shared = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_instance", GraphicRegistry_get_instance, "VuruzEngine.UI.GraphicRegistry", "",
                  shared | kMethodAttrSpecialName);
    VO2ROD_METHOD("RegisterGraphicForCanvas", GraphicRegistry_RegisterGraphicForCanvas, "System.Void",
                  "VuruzEngine.Canvas,VuruzEngine.UI.Graphic", shared);
    VO2ROD_METHOD("UnregisterGraphicForCanvas", GraphicRegistry_UnregisterGraphicForCanvas, "System.Void",
                  "VuruzEngine.Canvas,VuruzEngine.UI.Graphic", shared);
    VO2ROD_METHOD("GetGraphicsForCanvas", GraphicRegistry_GetGraphicsForCanvas,
                  "VuruzEngine.UI.UniqueList`1<VuruzEngine.UI.Graphic>", "VuruzEngine.Canvas", shared);
VO2ROD_CLASS_END()
