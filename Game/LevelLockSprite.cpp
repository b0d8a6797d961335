/*
 * Setup dresses a tile for one level: number sprite first, then the unlocked flag and the lock
 * picture. Press and Release pass touches to the feedback button, and Press depends on the flag
 * Setup stored. Renderers, atlas, lock pictures and feedback may each be null, and the step that
 * needs them is then skipped.
 */
#include "Game/LevelLockSprite.h"
#include <cstdio>
#include "Game/GameFlags.h"
#include "Game/GameImage.h"
#include "Game/ProgressStore.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Random.h"

ScriptingString* LevelNumberName(int32_t levelId)
{
    char name[16];
    // Pads to two digits: 7 gives "07" and 12 gives "12". Sixteen bytes hold any 32-bit number
    // with its sign and terminator.
    std::snprintf(name, sizeof(name), "%02d", levelId);
    return scripting_string_new(name);
}

void LevelLockSprite_Setup(Game_LevelLockSprite* self, int32_t levelId)
{
    if (self->numberAtlas != nullptr && self->numberRenderer != nullptr)
        SpriteRenderer_set_sprite(self->numberRenderer,
                                  SpriteAtlas_GetSprite(self->numberAtlas, LevelNumberName(levelId)));
    // With the locks switched off the tile keeps whatever it showed before.
    if (GameFlags_get_UnlockAllChapters() || GameFlags_get_NoAnalyticsNoLocks())
        return;
    // Level 1 is open without asking the progress store. The flag is stored before the renderer
    // check below, so Press works on tiles that have no lock renderer.
    self->unlocked = levelId == 1 || ProgressStore_IsLevelUnlocked(ProgressStore_get_Instance(), levelId);
    if (self->lockRenderer == nullptr)
        return;
    // Null is also what an unlocked tile gets, which removes a lock picture left from an earlier
    // Setup.
    VuruzEngine_Sprite* lock = nullptr;
    const int32_t count = self->lockSprites != nullptr ? scripting_array_length32(self->lockSprites) : 0;
    if (!self->unlocked && count > 0)
    {
        // The exclusive end is one short of the count: the last picture is never drawn.
        const int32_t pick = Random_Range(0, count - 1);
        lock = *static_cast<VuruzEngine_Sprite**>(
            scripting_array_element_address(self->lockSprites, sizeof(VuruzEngine_Sprite*), pick));
    }
    SpriteRenderer_set_sprite(self->lockRenderer, lock);
}

void LevelLockSprite_Press(Game_LevelLockSprite* self)
{
    if (self->unlocked && self->pressFeedback != nullptr)
        ColorTweenButton_Press(self->pressFeedback);
}

void LevelLockSprite_Release(Game_LevelLockSprite* self)
{
    // No check of unlocked here: if Setup locks the tile between press and release, the feedback
    // still gets its release.
    if (self->pressFeedback != nullptr)
        ColorTweenButton_Release(self->pressFeedback);
}

VO2ROD_CLASS_BEGIN(Game_LevelLockSprite, VUZ_GAME_IMAGE, "", "LevelLockSprite", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(numberAtlas, "VuruzEngine.U2D.SpriteAtlas", kFieldAttrPublic);
    VO2ROD_FIELD(numberRenderer, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(lockRenderer, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(lockSprites, "VuruzEngine.Sprite[]", kFieldAttrPublic);
    VO2ROD_FIELD(pressFeedback, "ColorTweenButton", kFieldAttrPublic);
    VO2ROD_FIELD(unlocked, "System.Boolean", kFieldAttrPrivate);
    const uint32_t api = kMethodAttrPublic;
    VO2ROD_METHOD("Setup", LevelLockSprite_Setup, "System.Void", "System.Int32", api);
    VO2ROD_METHOD("Press", LevelLockSprite_Press, "System.Void", "", api);
    VO2ROD_METHOD("Release", LevelLockSprite_Release, "System.Void", "", api);
VO2ROD_CLASS_END()
