/*
 * Changes a dragged piece's look and decides on release whether it was placed. It hangs on three
 * events of the piece's DragToTarget: pressed swaps the sprite, dropped notes whether the object
 * below is the right one, and released acts on that note. This relies on the dragger raising
 * dropped before released.
 */
#include "Game/DragSwapSprite.h"
#include "Game/GameImage.h"
#include "Game/LevelMainScript.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/Tweens/TweenShortcuts.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "VuruzEngine/CoreModule/Behaviour.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Renderer.h"

const char* const kDragSwapTargetName = "Target";

namespace
{
constexpr int32_t kDraggedOrder = 20;
constexpr float kVanishSeconds = 0.5f;
} // namespace

void DragSwapSprite_Start(Game_DragSwapSprite* self)
{
    // The order set in the scene is saved before any drag can change it; Release puts it back
    // after a miss.
    self->restOrder = Renderer_get_sortingOrder(&Need(self->view)->base);
    ListenToDrop(Need(self->dragger)->dropped, reinterpret_cast<ScriptingObject*>(self), "OnDropped");
    // Need has already checked the dragger in the line above, so it is used directly from here.
    ListenTo(self->dragger->pressed, reinterpret_cast<ScriptingObject*>(self), "PickUp");
    ListenTo(self->dragger->released, reinterpret_cast<ScriptingObject*>(self), "Release");
}

void DragSwapSprite_PickUp(Game_DragSwapSprite* self)
{
    SpriteRenderer_set_sprite(Need(self->view), self->dragSprite);
    // Sorting order 20 draws the piece over everything of a lower order in its layer while the
    // finger holds it.
    Renderer_set_sortingOrder(&self->view->base, kDraggedOrder);
}

void DragSwapSprite_OnDropped(Game_DragSwapSprite* self, VuruzEngine_Transform* dropped)
{
    ScriptingString* name = EngineObject_get_name(reinterpret_cast<VuruzEngine_Object*>(Need(dropped)));
    // The whole name has to match: an object called "Target (1)" leaves hit false. A drop on
    // nothing never gets here, and hit then keeps its earlier value, which is false for a piece
    // not yet placed.
    self->hit = scripting_string_to_utf8(name) == kDragSwapTargetName;
}

void DragSwapSprite_Release(Game_DragSwapSprite* self)
{
    if (!self->hit)
    {
        SpriteRenderer_set_sprite(Need(self->view), self->restSprite);
        Renderer_set_sortingOrder(&self->view->base, self->restOrder);
        return;
    }
    // Dragger and collider are switched off before the fade, so the piece can't be picked up again
    // during its last half second.
    Behaviour_set_enabled(reinterpret_cast<VuruzEngine_Behaviour*>(Need(self->dragger)), false);
    Behaviour_set_enabled(Need(self->collider), false);
    // The level hears of the placement at once, not after the fade.
    LevelMainScript_Call(self->level, "PiecePlaced");
    Tweens_Fade(Need(self->view), 0.0f, kVanishSeconds)->OnComplete(Tweens_Callback(ActionOf(reinterpret_cast<ScriptingObject*>(self), "Vanish")));
}

// Runs when the fade ends and removes the whole game object, not only this script.
void DragSwapSprite_Vanish(Game_DragSwapSprite* self)
{
    EngineObject_Destroy(reinterpret_cast<VuruzEngine_Object*>(GameObjectOf(self)));
}

VO2ROD_CLASS_BEGIN(Game_DragSwapSprite, VUZ_GAME_IMAGE, "", "DragSwapSprite", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(level, "LevelSceneController", kFieldAttrPublic);
    VO2ROD_FIELD(view, "VuruzEngine.SpriteRenderer", kFieldAttrPublic);
    VO2ROD_FIELD(restSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(dragSprite, "VuruzEngine.Sprite", kFieldAttrPublic);
    VO2ROD_FIELD(collider, "VuruzEngine.Behaviour", kFieldAttrPublic);
    VO2ROD_FIELD(dragger, "DragToTarget", kFieldAttrPublic);
    VO2ROD_FIELD(restOrder, "System.Int32", kFieldAttrPrivate);
    VO2ROD_FIELD(hit, "System.Boolean", kFieldAttrPrivate);
    // Start, PickUp, OnDropped, Release and Vanish are reached by name, so these strings must stay
    // equal to the ones used when listening and fading.
    VO2ROD_METHOD("Start", DragSwapSprite_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("PickUp", DragSwapSprite_PickUp, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("OnDropped", DragSwapSprite_OnDropped, "System.Void", "VuruzEngine.Transform", kMethodAttrPublic);
    VO2ROD_METHOD("Release", DragSwapSprite_Release, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Vanish", DragSwapSprite_Vanish, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
