/*
 * Replaces the base class's Tap with one that differs only in the order of its last two calls; the
 * fields and Restore are inherited.
 */
#include "Game/TapSpriteSwapSoundFirst.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void TapSpriteSwapSoundFirst_Tap(Game_TapSpriteSwapSoundFirst* self)
{
    SpriteRenderer_set_sprite(Need(self->base.view), self->base.pressedSprite);
    // Must stay ahead of the level call, as this order is the variant's whole purpose.
    AudioController_Play(kTapSwapSound);
    LevelMainScript_Call(self->base.level, "Step");
}

VO2ROD_CLASS_BEGIN(Game_TapSpriteSwapSoundFirst, VUZ_GAME_IMAGE, "", "TapSpriteSwapSoundFirst",
                   VO2ROD_DEF(Game_TapSpriteSwap), kTypeAttrPublic)
    VO2ROD_METHOD("Tap", TapSpriteSwapSoundFirst_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
