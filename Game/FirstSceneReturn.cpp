/*
 * Asks the scene loader for a delayed load of scene index 1. Sealed plus abstract in the
 * registration makes this a static class, so Go needs no instance.
 */
#include "Game/FirstSceneReturn.h"
#include "Game/GameImage.h"
#include "Game/SceneLoader.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void FirstSceneReturn_Go()
{
    SceneLoader_LoadSceneIndexDelayed(SceneLoader_Require(), 1);
}

VO2ROD_CLASS_BEGIN(Game_FirstSceneReturn, VUZ_GAME_IMAGE, "", "FirstSceneReturn", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic | kTypeAttrSealed | kTypeAttrAbstract)
    VO2ROD_METHOD("Go", FirstSceneReturn_Go, "System.Void", "", kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
