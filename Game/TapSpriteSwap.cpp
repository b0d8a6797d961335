/*
 * Swaps a sprite on a tap, advances the level and plays a sound; Restore puts the normal sprite
 * back. Nothing here restores it by itself, so the pressed sprite stays until Restore is called.
 */
#include "Game/TapSpriteSwap.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Platform/SoundToolkit/AudioController.h"
#include "Platform/VO2ROD/ClassDefinition.h"

const char* const kTapSwapSound = "tapSwap";

void TapSpriteSwap_Tap(Game_TapSpriteSwap* self)
{
    SpriteRenderer_set_sprite(Need(self->view), self->pressedSprite);
    // The level's step runs before the sound starts, so sounds played within the step come first.
    // TapSpriteSwapSoundFirst reverses these two calls.
    LevelMainScript_Call(self->level, "Step");
    AudioController_Play(kTapSwapSound);
}

void TapSpriteSwap_Restore(Game_TapSpriteSwap* self)
{
    SpriteRenderer_set_sprite(Need(self->view), self->normalSprite);
}

VO2ROD_CLASS_BEGIN(Game_TapSpriteSwap, VUZ_GAME_IMAGE, "", "TapSpriteSwap", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(pressedSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(normalSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_METHOD("Tap", TapSpriteSwap_Tap, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Restore", TapSpriteSwap_Restore, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
