/*
 * Shows a pop-up made from a prefab and later takes it down together with this script's own
 * object. Spawn keeps the copy in a field, which is how Close finds it. Close also brings back the
 * menu music and clears the ending flag that the bootstrap object shares with the rest of the
 * game.
 */
#include "Game/PopupSpawner.h"
#include "Game/ChapterMenu.h"
#include "Game/GameBootstrap.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Component.h"
#include "VuruzEngine/CoreModule/GameObject.h"
#include "VuruzEngine/CoreModule/Object.h"

void PopupSpawner_Spawn(Game_PopupSpawner* self)
{
    self->spawned = reinterpret_cast<VuruzEngine_GameObject*>(EngineObject_Instantiate(&self->popupPrefab->base));
    // A copy starts with the prefab's own active state, so this shows it even when the prefab is
    // kept inactive.
    GameObject_SetActive(self->spawned, true);
}

void PopupSpawner_Close(Game_PopupSpawner* self)
{
    PlayMenuMusic();
    GameBootstrap_Require()->endingPending = false;
    // Close may come without a Spawn; then only this object goes.
    if (self->spawned != nullptr)
        EngineObject_Destroy(&self->spawned->base);
    // Removes the whole object, not just this component. The engine carries out Destroy after the
    // current update, so the running method can still finish.
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(
        Component_get_gameObject(reinterpret_cast<VuruzEngine_Component*>(self))));
}

VO2ROD_CLASS_BEGIN(Game_PopupSpawner, VUZ_GAME_IMAGE, "", "PopupSpawner", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(popupPrefab, "VuruzEngine.GameObject", kFieldAttrPublic);
    VO2ROD_FIELD(spawned, "VuruzEngine.GameObject", kFieldAttrPrivate);
    VO2ROD_METHOD("Spawn", PopupSpawner_Spawn, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Close", PopupSpawner_Close, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
