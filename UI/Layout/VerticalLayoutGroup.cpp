/*
 * Lays children out in a column by handing the shared group code two facts: the axis of the
 * current pass and that stacking is vertical. The horizontal calculation also gathers the
 * children, so it has to run before the vertical one, which does not gather them again. Both
 * placement steps hold no state of their own and differ only in the axis they pass.
 */
#include "UI/Layout/VerticalLayoutGroup.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/TransformChildren.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
// Says which way the group stacks, not which axis is being worked on, so it stays true in the axis
// 0 passes too.
constexpr bool kIsVertical = true;
} // namespace

void VerticalLayoutGroup_ctor(VuruzEngine_UI_VerticalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_ctor(&self->base);
}

void VerticalLayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_VerticalLayoutGroup* self)
{
    // Has to come first: the axis calculation works on the children collected here.
    LayoutGroup_CalculateLayoutInputHorizontal(&self->base.base);
    HorizontalOrVerticalLayoutGroup_CalcAlongAxis(&self->base, 0, kIsVertical);
}

namespace
{
// It walks its rect's children before any code runs.
const bool s_WalksFirstRegistered =
    TransformChildren::AddWalkFirstMethod(reinterpret_cast<const void*>(&VerticalLayoutGroup_CalculateLayoutInputHorizontal));
} // namespace

void VerticalLayoutGroup_CalculateLayoutInputVertical(VuruzEngine_UI_VerticalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_CalcAlongAxis(&self->base, 1, kIsVertical);
}

void VerticalLayoutGroup_SetLayoutHorizontal(VuruzEngine_UI_VerticalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(&self->base, 0, kIsVertical);
}

void VerticalLayoutGroup_SetLayoutVertical(VuruzEngine_UI_VerticalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(&self->base, 1, kIsVertical);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_VerticalLayoutGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "VerticalLayoutGroup",
                   VO2ROD_DEF(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup), kTypeAttrPublic)
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", VerticalLayoutGroup_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", VerticalLayoutGroup_CalculateLayoutInputHorizontal, "System.Void", "",
                  virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", VerticalLayoutGroup_CalculateLayoutInputVertical, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutHorizontal", VerticalLayoutGroup_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", VerticalLayoutGroup_SetLayoutVertical, "System.Void", "", virt);
VO2ROD_CLASS_END()
