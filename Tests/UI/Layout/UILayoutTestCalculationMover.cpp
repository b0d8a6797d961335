/*
 * Supplies a layout element class whose override of the horizontal calculation changes the
 * hierarchy, so a test can alter a group's children while a rebuild is still collecting sizes.
 */
#include "Tests/UI/Layout/UILayoutTestCalculationMover.h"
#include "Tests/UI/Layout/UILayoutTestClasses.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
typedef UILayoutTests_CalculationMover Mover;

void Mover_CalculateLayoutInputHorizontal(Mover* self)
{
    VuruzEngine_Transform* target = self->target;
    if (target == nullptr)
        return;
    // Cleared before the hierarchy changes, so a calculation that runs again, even from inside the
    // calls below, finds nothing left to do.
    self->target = nullptr;
    if (self->parent != nullptr)
        Transform_SetParent(target, self->parent, false);
    else
        GameObject_SetActive(reinterpret_cast<VuruzEngine_GameObject*>(
                                 Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(target))),
                             false);
}
} // namespace

VO2ROD_CLASS_BEGIN(UILayoutTests_CalculationMover, VUZ_UI_LAYOUT_TEST_IMAGE, "UILayoutTests", "CalculationMover",
                   VO2ROD_DEF(VuruzEngine_UI_LayoutElement), kTypeAttrPublic)
    VO2ROD_FIELD(target, "VuruzEngine.Transform", kFieldAttrPublic);
    // Null is a valid value here and selects the deactivating branch.
    VO2ROD_FIELD(parent, "VuruzEngine.Transform", kFieldAttrPublic);
    // Virtual, so that the method takes the place of the one inherited from the layout element.
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", Mover_CalculateLayoutInputHorizontal, "System.Void", "", virt);
VO2ROD_CLASS_END()
