#include "Game/FaceTile.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptCalls.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void FaceTile_SetFace(Game_FaceTile* self, VuruzEngine_Sprite* sprite, int32_t value)
{
    SpriteRenderer_set_sprite(Referenced(self->view), sprite);
    self->value = value;
}

void FaceTile_Tap(Game_FaceTile* self)
{
    LevelScript_Call(self->level, "FaceChosen", self->value, self->slot);
}

VO2ROD_CLASS_BEGIN(Game_FaceTile, VUZ_GAME_IMAGE, "", "FaceTile", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(level, "VuruzEngine.MonoBehaviour", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(value, "System.Int32", kFieldAttrPublic);
    VO2ROD_FIELD(slot, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("SetFace", FaceTile_SetFace, "System.Void", "VuruzEngine.Sprite,System.Int32", kMethodAttrPublic);
    VO2ROD_METHOD("Tap", FaceTile_Tap, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
