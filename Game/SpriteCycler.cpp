/*
 * Moves an index through a sprite list and shows the sprite found there.
 */
#include "Game/SpriteCycler.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/ManagedArrayItem.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void SpriteCycler_Next(Game_SpriteCycler* self)
{
    // With four sprites, index 3 goes back to 0 because 3 + 1 reaches the length.
    self->index = self->index + 1 >= scripting_array_length32(Need(self->sprites)) ? 0 : self->index + 1;
    SpriteCycler_Apply(self);
}

// Leaves the index alone, so it can also be called directly to show an index set elsewhere. That
// index must lie inside the list.
void SpriteCycler_Apply(Game_SpriteCycler* self)
{
    SpriteRenderer_set_sprite(Need(self->view), ArrayItem<VuruzEngine_Sprite*>(self->sprites, self->index));
}

VO2ROD_CLASS_BEGIN(Game_SpriteCycler, VUZ_GAME_IMAGE, "", "SpriteCycler", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(sprites, "VuruzEngine.Sprite[]", kFieldAttrPublic);
    VO2ROD_FIELD(index, "System.Int32", kFieldAttrPublic);
    VO2ROD_METHOD("Next", SpriteCycler_Next, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Apply", SpriteCycler_Apply, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
