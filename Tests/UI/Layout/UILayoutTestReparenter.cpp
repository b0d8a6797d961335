/*
 * Supplies a behaviour that gives one transform a new parent during a chosen control pass of a
 * rebuild. Both callbacks share one function, which waits for the pass that matches the stored
 * number.
 */
#include "Tests/UI/Layout/UILayoutTestReparenter.h"
#include "Tests/UI/Layout/UILayoutTestClasses.h"

namespace
{
typedef UILayoutTests_Reparenter Reparenter;

void Move(Reparenter* self, int32_t pass)
{
    if (self->moved == nullptr || pass != self->pass)
        return;
    VuruzEngine_Transform* moved = self->moved;
    // Cleared before the move, so that it happens once even if a callback runs again from inside
    // the call below.
    self->moved = nullptr;
    // False keeps the local position, rotation and scale instead of the place in the world.
    Transform_SetParent(moved, self->parent, false);
}

void Reparenter_SetLayoutHorizontal(Reparenter* self)
{
    Move(self, 0);
}

void Reparenter_SetLayoutVertical(Reparenter* self)
{
    Move(self, 1);
}
} // namespace

VO2ROD_CLASS_BEGIN(UILayoutTests_Reparenter, VUZ_UI_LAYOUT_TEST_IMAGE, "UILayoutTests", "Reparenter",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutSelfController");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    VO2ROD_FIELD(moved, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(parent, "VuruzEngine.Transform", kFieldAttrPublic);
    VO2ROD_FIELD(pass, "System.Int32", kFieldAttrPublic);
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("SetLayoutHorizontal", Reparenter_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", Reparenter_SetLayoutVertical, "System.Void", "", virt);
VO2ROD_CLASS_END()
