/*
 * Holds how moves leave a selectable: a mode and four targets, with accessors, a default value,
 * equality and the class records. Accessors change only the struct they are called on. Selectable
 * returns its navigation by value, so a changed copy takes effect when it is passed to
 * Selectable_set_navigation, which uses Navigation_Equals to skip a refresh for an equal value.
 */
#include "UI/Selectables/Navigation.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/UIBehaviour.h"

namespace
{
typedef VuruzEngine_UI_Navigation Navigation;

int32_t Navigation_get_mode(Navigation* self)
{
    return self->m_Mode;
}
// Stores the number as it comes, with no range check; a caller may pass any integer.
void Navigation_set_mode(Navigation* self, int32_t value)
{
    self->m_Mode = value;
}
// Gives each direction a getter and a setter. The four directions are independent: setting up on
// one widget does not set down on its target.
#define VUZ_TARGET_ACCESSORS(Name, field)                                                      \
    VuruzEngine_UI_Selectable* Navigation_get_##Name(Navigation* self) { return self->field; } \
    void Navigation_set_##Name(Navigation* self, VuruzEngine_UI_Selectable* value) { self->field = value; }
VUZ_TARGET_ACCESSORS(selectOnUp, m_SelectOnUp)
VUZ_TARGET_ACCESSORS(selectOnDown, m_SelectOnDown)
VUZ_TARGET_ACCESSORS(selectOnLeft, m_SelectOnLeft)
VUZ_TARGET_ACCESSORS(selectOnRight, m_SelectOnRight)
#undef VUZ_TARGET_ACCESSORS

bool EqualsNavigation(Navigation* self, Navigation other)
{
    return Navigation_Equals(self, other);
}
} // namespace

// The initializer follows the field order of the struct: mode, up, down, left, right.
VuruzEngine_UI_Navigation Navigation_get_defaultNavigation()
{
    return Navigation{kNavigationAutomatic, nullptr, nullptr, nullptr, nullptr};
}

// The cheap mode comparison comes first and ends the test when it differs. Targets are compared in
// all modes, so two automatic navigations with different stored targets are still unequal.
bool Navigation_Equals(const VuruzEngine_UI_Navigation* self, VuruzEngine_UI_Navigation other)
{
    return self->m_Mode == other.m_Mode && UISameObject(self->m_SelectOnUp, other.m_SelectOnUp) &&
           UISameObject(self->m_SelectOnDown, other.m_SelectOnDown) &&
           UISameObject(self->m_SelectOnLeft, other.m_SelectOnLeft) &&
           UISameObject(self->m_SelectOnRight, other.m_SelectOnRight);
}

// The enum is nested in Navigation and has the runtime's usual single instance field, value__,
// whose Int32 type must agree with the underlying type named here.
VO2ROD_ENUM_BEGIN(VuruzEngine_UI_Navigation_Mode, VUZ_UI_LIBRARY_IMAGE, "", "Mode", kTypeAttrNestedPublic)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_UI_Navigation));
    builder.EnumUnderlyingType("System.Int32");
    VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);
VO2ROD_CLASS_END()

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_Navigation, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "Navigation",
                       kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_Mode, "VuruzEngine.UI.Navigation/Mode", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SelectOnUp, "VuruzEngine.UI.Selectable", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SelectOnDown, "VuruzEngine.UI.Selectable", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SelectOnLeft, "VuruzEngine.UI.Selectable", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_SelectOnRight, "VuruzEngine.UI.Selectable", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
    VO2ROD_METHOD("get_mode", Navigation_get_mode, "VuruzEngine.UI.Navigation/Mode", "", accessor);
    VO2ROD_METHOD("set_mode", Navigation_set_mode, "System.Void", "VuruzEngine.UI.Navigation/Mode", accessor);
// The second form of the macro registers what the first one defined, so a direction needs a line
// in both lists.
#define VUZ_TARGET_ACCESSORS(Name)                                                                            \
    VO2ROD_METHOD("get_" #Name, Navigation_get_##Name, "VuruzEngine.UI.Selectable", "", accessor);            \
    VO2ROD_METHOD("set_" #Name, Navigation_set_##Name, "System.Void", "VuruzEngine.UI.Selectable", accessor);
    VUZ_TARGET_ACCESSORS(selectOnUp)
    VUZ_TARGET_ACCESSORS(selectOnDown)
    VUZ_TARGET_ACCESSORS(selectOnLeft)
    VUZ_TARGET_ACCESSORS(selectOnRight)
#undef VUZ_TARGET_ACCESSORS
    VO2ROD_METHOD("get_defaultNavigation", Navigation_get_defaultNavigation, "VuruzEngine.UI.Navigation", "",
                  accessor | kMethodAttrStatic);
    // Final as well as virtual: it can serve an interface slot, but cannot be overridden.
    VO2ROD_METHOD("Equals", EqualsNavigation, "System.Boolean", "VuruzEngine.UI.Navigation",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrFinal);
VO2ROD_CLASS_END()
