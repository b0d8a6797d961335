/*
 * Swaps one renderer between its held and resting sprites, and on release also hands over to the
 * knob level's check.
 */
#include "Game/LvlSpriteSwap104.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void LvlSpriteSwap104_Hold(Game_LvlSpriteSwap104* self)
{
    // With the renderer or the sprite unset, the picture simply stays as it is.
    if (self->view != nullptr && self->heldSprite != nullptr)
        SpriteRenderer_set_sprite(self->view, self->heldSprite);
}

void LvlSpriteSwap104_Release(Game_LvlSpriteSwap104* self)
{
    // A missing renderer or sprite skips only the picture change; the level's check below still
    // runs on each release, after the swap.
    if (self->view != nullptr && self->restSprite != nullptr)
        SpriteRenderer_set_sprite(self->view, self->restSprite);
    KnobAlphaLevel_Check(Need(self->level));
}

VO2ROD_CLASS_BEGIN(Game_LvlSpriteSwap104, VUZ_GAME_IMAGE, "", "LvlSpriteSwap104", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
VO2ROD_FIELD(level, "KnobAlphaLevel", kFieldAttrPublic);
VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
VO2ROD_FIELD(restSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
VO2ROD_FIELD(heldSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
VO2ROD_METHOD("Hold", LvlSpriteSwap104_Hold, "System.Void", "", kMethodAttrPublic);
VO2ROD_METHOD("Release", LvlSpriteSwap104_Release, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
