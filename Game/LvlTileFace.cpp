/*
 * Clears the level when two conditions hold together: the key has been dropped on the lock, and
 * each tile's y angle is zero. Start scrambles the tiles and subscribes to the key's drop;
 * OnKeyDropped records the key and calls Check. Check is also registered by name, so it can be run
 * again after a tile has turned, whichever condition is met last. It also re-arms the flip sound,
 * which PlayFlipSound limits to one between checks.
 */
#include "Game/LvlTileFace.h"
#include "Game/GameImage.h"
#include "Game/LevelPuzzleSteps.h"
#include "Game/ManagedArrayItem.h"
#include "Game/PieceScriptSteps.h"
#include "Game/TouchTarget.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Random.h"
#include "VuruzEngine/CoreModule/Transform.h"

namespace
{
// Expanded twice below, into ids and into rows, so both follow the same order.
#define TILE_FACE_LITERALS(X)                                                                                          \
    X(kLockName, "lock name", "Lock")                                                                                 \
    X(kDropSound, "drop sound", "KeyInLock")                                                                          \
    X(kFlipSound, "flip sound", "TileFlip")
enum TileFaceLiteral { TILE_FACE_LITERALS(LEVEL_LITERAL_ID) };
const LevelLiteralRow kRows[] = {TILE_FACE_LITERALS(LEVEL_LITERAL_ROW)};
LevelLiteralTable g_Literals("LvlTileFace", kRows);
} // namespace

void LvlTileFace_Start(Game_LvlTileFace* self)
{
    LevelSceneController_Start(&self->base);
    LvlTileFace_Scramble(self);
    ListenToDropOn(self->key, reinterpret_cast<ScriptingObject*>(self), "OnKeyDropped");
}

void LvlTileFace_Scramble(Game_LvlTileFace* self)
{
    // Half the tile count, rounded down, sets the number of turns: 9 tiles give 4, and a single
    // tile gives none.
    const int32_t count = scripting_array_length32(Need(self->tiles));
    // The same tile may come up twice and end face-front again.
    for (int32_t turn = 0; turn < count / 2; ++turn)
    {
        // The integer range excludes its upper bound, so the index stays within 0 to count - 1.
        auto* tile = ArrayItem<VuruzEngine_Transform*>(self->tiles, Random_Range(0, count));
        auto* tap = Need(static_cast<Game_TouchTarget*>(SiblingOf(tile, VO2ROD_CLASS(Game_TouchTarget))));
        // Raises the tile's own press event instead of rotating it here, so the scramble runs
        // through the same listeners as that event.
        VuruzEvent_Invoke(Need(tap->pressedIgnoringBlock));
    }
}

void LvlTileFace_OnKeyDropped(Game_LvlTileFace* self, VuruzEngine_Transform* place)
{
    // A drop on anything not named as the lock changes nothing here: the key stays active and
    // keyPlaced keeps its value.
    if (!NameIs(place, g_Literals, kLockName))
        return;
    // Must be set before Check is called below, which returns early without it. If the tiles
    // already face front, the drop itself completes the level.
    self->keyPlaced = true;
    SetActive(self->key, false);
    SetActive(self->keyInLock, true);
    PlayLevelSound(g_Literals, kDropSound);
    LvlTileFace_Check(self);
}

void LvlTileFace_Check(Game_LvlTileFace* self)
{
    // Reset ahead of both early returns, so the next turn can sound again even while the level is
    // unsolved.
    self->flipSoundPlayed = false;
    if (!self->keyPlaced)
        return;
    const int32_t count = scripting_array_length32(Need(self->tiles));
    // One tile with a y angle other than zero, such as 180, ends the check. With an empty array
    // the key alone is enough.
    for (int32_t i = 0; i < count; ++i)
        if (Transform_get_eulerAngles(Need(ArrayItem<VuruzEngine_Transform*>(self->tiles, i))).y != 0.0f)
            return;
    SetActive(self->successObject, true);
    LevelSceneController_ClearLevelAfter(&self->base, kTileFaceClearSeconds);
}

// Several tiles may ask during the same turn; the first request plays the sound and the rest are
// ignored until Check clears the flag.
void LvlTileFace_PlayFlipSound(Game_LvlTileFace* self)
{
    if (self->flipSoundPlayed)
        return;
    self->flipSoundPlayed = true;
    PlayLevelSound(g_Literals, kFlipSound);
}

VO2ROD_CLASS_BEGIN(Game_LvlTileFace, VUZ_GAME_IMAGE, "", "LvlTileFace", VO2ROD_DEF(Game_LevelSceneController),
                   kTypeAttrPublic)
    VO2ROD_FIELD(key, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(keyInLock, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(tiles, "VuruzEngine.Transform[]", kFieldAttrPublic);
    VO2ROD_FIELD(successObject, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(keyPlaced, "System.Boolean", kFieldAttrPrivate);
    VO2ROD_FIELD(flipSoundPlayed, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Start", LvlTileFace_Start, "System.Void", "", kMethodAttrFamily);
    VO2ROD_METHOD("Scramble", LvlTileFace_Scramble, "System.Void", "", api);
    VO2ROD_METHOD("OnKeyDropped", LvlTileFace_OnKeyDropped, "System.Void", "VuruzEngine.Transform", api);
    VO2ROD_METHOD("Check", LvlTileFace_Check, "System.Void", "", api);
    // This name and the one below lead to the same function, so requests through either share one
    // flag.
    VO2ROD_METHOD("PlayFlipSound", LvlTileFace_PlayFlipSound, "System.Void", "", api);
    // The tiles' flip piece asks by this name.
    VO2ROD_METHOD("PlayFlipSoundOnce", LvlTileFace_PlayFlipSound, "System.Void", "", api);
VO2ROD_CLASS_END()
