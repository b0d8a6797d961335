#include "UI/Selectables/SpriteState.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "UI/EventSystems/UIBehaviour.h"

namespace
{
typedef VuruzEngine_UI_SpriteState SpriteState;

#define VUZ_SPRITE_ACCESSORS(Name, field)                                             \
    VuruzEngine_Sprite* SpriteState_get_##Name(SpriteState* self) { return self->field; } \
    void SpriteState_set_##Name(SpriteState* self, VuruzEngine_Sprite* value) { self->field = value; }
VUZ_SPRITE_ACCESSORS(highlightedSprite, m_HighlightedSprite)
VUZ_SPRITE_ACCESSORS(pressedSprite, m_PressedSprite)
VUZ_SPRITE_ACCESSORS(disabledSprite, m_DisabledSprite)
#undef VUZ_SPRITE_ACCESSORS

bool EqualsState(SpriteState* self, SpriteState other)
{
    return SpriteState_Equals(self, other);
}
} // namespace

bool SpriteState_Equals(const VuruzEngine_UI_SpriteState* self, VuruzEngine_UI_SpriteState other)
{
    return UISameObject(self->m_HighlightedSprite, other.m_HighlightedSprite) &&
           UISameObject(self->m_PressedSprite, other.m_PressedSprite) &&
           UISameObject(self->m_DisabledSprite, other.m_DisabledSprite);
}

VO2ROD_VALUETYPE_BEGIN(VuruzEngine_UI_SpriteState, VUZ_UI_LIBRARY_IMAGE, "VuruzEngine.UI", "SpriteState",
                       kTypeAttrPublic | kTypeAttrSequentialLayout | kTypeAttrSerializable)
    VO2ROD_FIELD(m_HighlightedSprite, "VuruzEngine.Sprite", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_PressedSprite, "VuruzEngine.Sprite", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    VO2ROD_FIELD(m_DisabledSprite, "VuruzEngine.Sprite", kFieldAttrPrivate);
    builder.FieldAttribute("VuruzEngine.SerializeField");
    const uint32_t accessor = kMethodAttrPublic | kMethodAttrSpecialName;
#define VUZ_SPRITE_ACCESSORS(Name)                                                                       \
    VO2ROD_METHOD("get_" #Name, SpriteState_get_##Name, "VuruzEngine.Sprite", "", accessor);             \
    VO2ROD_METHOD("set_" #Name, SpriteState_set_##Name, "System.Void", "VuruzEngine.Sprite", accessor);
    VUZ_SPRITE_ACCESSORS(highlightedSprite)
    VUZ_SPRITE_ACCESSORS(pressedSprite)
    VUZ_SPRITE_ACCESSORS(disabledSprite)
#undef VUZ_SPRITE_ACCESSORS
    VO2ROD_METHOD("Equals", EqualsState, "System.Boolean", "VuruzEngine.UI.SpriteState",
                  kMethodAttrPublic | kMethodAttrVirtual | kMethodAttrFinal);
VO2ROD_CLASS_END()
