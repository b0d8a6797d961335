#include "UI/Layout/HorizontalLayoutGroup.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/Core/TransformChildren.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

namespace
{
constexpr bool kIsVertical = false;
} // namespace

void HorizontalLayoutGroup_ctor(VuruzEngine_UI_HorizontalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_ctor(&self->base);
}

void HorizontalLayoutGroup_CalculateLayoutInputHorizontal(VuruzEngine_UI_HorizontalLayoutGroup* self)
{
    LayoutGroup_CalculateLayoutInputHorizontal(&self->base.base);
    HorizontalOrVerticalLayoutGroup_CalcAlongAxis(&self->base, 0, kIsVertical);
}

namespace
{
// It walks its rect's children before any code runs.
const bool s_WalksFirstRegistered =
    TransformChildren::AddWalkFirstMethod(reinterpret_cast<const void*>(&HorizontalLayoutGroup_CalculateLayoutInputHorizontal));
} // namespace

void HorizontalLayoutGroup_CalculateLayoutInputVertical(VuruzEngine_UI_HorizontalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_CalcAlongAxis(&self->base, 1, kIsVertical);
}

void HorizontalLayoutGroup_SetLayoutHorizontal(VuruzEngine_UI_HorizontalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(&self->base, 0, kIsVertical);
}

void HorizontalLayoutGroup_SetLayoutVertical(VuruzEngine_UI_HorizontalLayoutGroup* self)
{
    HorizontalOrVerticalLayoutGroup_SetChildrenAlongAxis(&self->base, 1, kIsVertical);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_UI_HorizontalLayoutGroup, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "HorizontalLayoutGroup",
                   VO2ROD_DEF(VuruzEngine_UI_HorizontalOrVerticalLayoutGroup), kTypeAttrPublic)
    const uint32_t virt = kMethodAttrPublic | kMethodAttrVirtual;
    VO2ROD_METHOD(".ctor", HorizontalLayoutGroup_ctor, "System.Void", "", kMethodAttrFamily | kMethodAttrSpecialName);
    VO2ROD_METHOD("CalculateLayoutInputHorizontal", HorizontalLayoutGroup_CalculateLayoutInputHorizontal, "System.Void", "",
                  virt);
    VO2ROD_METHOD("CalculateLayoutInputVertical", HorizontalLayoutGroup_CalculateLayoutInputVertical, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutHorizontal", HorizontalLayoutGroup_SetLayoutHorizontal, "System.Void", "", virt);
    VO2ROD_METHOD("SetLayoutVertical", HorizontalLayoutGroup_SetLayoutVertical, "System.Void", "", virt);
VO2ROD_CLASS_END()
