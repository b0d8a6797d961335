/*
 * Supplies a layout element whose minimum width getter attaches a second layout element to another
 * object before it answers, so that a mere size query changes what a sibling reports. The
 * component is put together step by step on the native side: created, appended to the object,
 * enabled, given its script class and then awakened.
 */
#include "Tests/UI/Layout/UILayoutTestElementAdder.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/UI/Layout/UILayoutTestClasses.h"

namespace
{
typedef UILayoutTests_ElementAdder Adder;

float Adder_get_minWidth(Adder* self)
{
    if (self->target != nullptr)
    {
        auto* target = static_cast<GameObject*>(
            GetCachedPtrFromScriptingWrapper(reinterpret_cast<ScriptingObjectPtr>(self->target)));
        // Cleared first, so a getter asked again while the component is being attached goes
        // straight to the stored width.
        self->target = nullptr;
        MonoBehaviour& behaviour =
            *static_cast<MonoBehaviour*>(CreateComponentOfType(&TypeRecords::MonoBehaviour, nullptr));
        target->AppendComponentPair(behaviour);
        behaviour.SetEnabled(true);
        SetScriptFromClass(behaviour.GetManagedReference(), behaviour, VO2ROD_CLASS(VuruzEngine_UI_LayoutElement),
                           nullptr);
        behaviour.AwakeFromLoad(kAwakeFromLoadDidLoad);
        auto* element = reinterpret_cast<VuruzEngine_UI_LayoutElement*>(behaviour.GetInstance());
        LayoutElement_set_preferredWidth(element, self->width);
        // Priority 2 outranks the 1 of a fresh layout element, so this width wins over one the
        // target already has.
        LayoutElement_set_layoutPriority(element, 2);
    }
    return LayoutElement_get_minWidth(&self->base);
}
} // namespace

VO2ROD_CLASS_BEGIN(UILayoutTests_ElementAdder, VUZ_UI_LAYOUT_TEST_IMAGE, "UILayoutTests", "ElementAdder",
                   VO2ROD_DEF(VuruzEngine_UI_LayoutElement), kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(width, "System.Single", kFieldAttrPublic);
    const uint32_t virtProp = kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_minWidth", Adder_get_minWidth, "System.Single", "", virtProp);
VO2ROD_CLASS_END()
