#pragma once
#include "Platform/VO2ROD/CorlibGeneric.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/UILibraryImage.h"

struct VuruzEngine_Sprite;

// VuruzEngine.UI.SpriteState: the sprites a sprite-swapping selectable shows; the normal state shows
// the image's own sprite.
struct VuruzEngine_UI_SpriteState
{
    VuruzEngine_Sprite* m_HighlightedSprite;
    VuruzEngine_Sprite* m_PressedSprite;
    VuruzEngine_Sprite* m_DisabledSprite;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_UI_SpriteState);
VO2ROD_MANAGED_TYPE(VuruzEngine_UI_SpriteState, "VuruzEngine.UI.SpriteState", VuruzEngine_UI_SpriteState);

// Engine-object equality per sprite: a destroyed sprite equals null.
bool SpriteState_Equals(const VuruzEngine_UI_SpriteState* self, VuruzEngine_UI_SpriteState other);

inline bool PropertySetHelper_Same(const VuruzEngine_UI_SpriteState& current, const VuruzEngine_UI_SpriteState& value)
{
    return SpriteState_Equals(&current, value);
}
