#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

struct VuruzEngine_UI_Selectable;

// VuruzEngine.UI.Navigation/Mode. The two axes are bits: automatic is both.
enum UINavigationMode : int32_t
{
    kNavigationNone = 0,
    kNavigationHorizontal = 1,
    kNavigationVertical = 2,
    kNavigationAutomatic = 3,
    kNavigationExplicit = 4,
};
struct VuruzEngine_UI_Navigation_Mode
{
    int32_t value__;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Navigation_Mode);

// VuruzEngine.UI.Navigation: how moves leave a selectable, and the targets named by hand.
struct VuruzEngine_UI_Navigation
{
    int32_t m_Mode;
    VuruzEngine_UI_Selectable* m_SelectOnUp;
    VuruzEngine_UI_Selectable* m_SelectOnDown;
    VuruzEngine_UI_Selectable* m_SelectOnLeft;
    VuruzEngine_UI_Selectable* m_SelectOnRight;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_Navigation);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_Navigation, "VuruzEngine.UI.Navigation", VuruzEngine_UI_Navigation);

// Automatic, no targets.
VuruzEngine_UI_Navigation Navigation_get_defaultNavigation();
// The modes, then each target under engine-object equality.
bool Navigation_Equals(const VuruzEngine_UI_Navigation* self, VuruzEngine_UI_Navigation other);

inline bool PropertySetHelper_Same(const VuruzEngine_UI_Navigation& current, const VuruzEngine_UI_Navigation& value)
{
    return Navigation_Equals(&current, value);
}
