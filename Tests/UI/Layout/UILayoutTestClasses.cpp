/*
 * Supplies a behaviour that changes another object's layout element during a rebuild's control
 * passes. Both pass callbacks lead to one function, which compares their pass number with the
 * stored one and acts only on a match.
 */
#include "Tests/UI/Layout/UILayoutTestClasses.h"
#include "VuruzEngine/CoreModule/Behaviour.h"

namespace
{
typedef UILayoutTests_ElementChanger Changer;

void Change(Changer* self, int32_t pass)
{
    // The target is not cleared after a change, so as long as it is set the change is made again
    // at each matching pass.
    if (self->target == nullptr || pass != self->pass)
        return;
    // The preferred size means the width in pass 0; in pass 1 it falls through to the height,
    // which kChangePreferredHeight sets in either pass.
    if (self->change == kChangeDisable)
        Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(self->target), false);
    else if (pass == 0 && self->change == kChangePreferredSize)
        LayoutElement_set_preferredWidth(self->target, self->size);
    else
        LayoutElement_set_preferredHeight(self->target, self->size);
}

void Changer_SetLayoutHorizontal(Changer* self)
{
    Change(self, 0);
}

void Changer_SetLayoutVertical(Changer* self)
{
    Change(self, 1);
}
} // namespace

VO2ROD_CLASS_BEGIN(UILayoutTests_ElementChanger, VUZ_UI_LAYOUT_TEST_IMAGE, "UILayoutTests", "ElementChanger",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    builder.Interface("VuruzEngine.UI.ILayoutSelfController");
    builder.Interface("VuruzEngine.UI.ILayoutController");
    VO2ROD_FIELD(target, "VuruzEngine.UI.LayoutElement", kFieldAttrPublic);
    VO2ROD_FIELD(pass, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(change, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(size, "System.Single", kFieldAttrPublic);
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD("SetLayoutHorizontal", Changer_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", Changer_SetLayoutVertical, "System.Void", "", virt);
VO2ROD_CLASS_END()
