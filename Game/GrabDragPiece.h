#pragma once
#include "Game/LevelSceneController.h"
#include "VuruzEngine/CoreModule/EngineObjects.h"
#include "VuruzEngine/CoreModule/Vector3.h"

// GrabDragPiece: a tapped piece follows the finger until the level ends the drag; not dragged, it
// stays at its home and can be tapped again.
struct Game_GrabDragPiece
{
    VuruzEngine_MonoBehaviour base;
    Game_LevelSceneController* level;
    bool dragging;
    VuruzEngine_Behaviour* collider; // own, at start
    VuruzEngine_Vector3 lastPointer;
    VuruzEngine_Vector3 grabPointer;
    VuruzEngine_Vector3 homeLocal; // at start
};
VO2ROD_DECLARE_CLASS(Game_GrabDragPiece);
VO2ROD_MANAGED_TYPE(Game_GrabDragPiece*, "GrabDragPiece", Game_GrabDragPiece);

void GrabDragPiece_Start(Game_GrabDragPiece* self);
void GrabDragPiece_Grab(Game_GrabDragPiece* self);
void GrabDragPiece_Update(Game_GrabDragPiece* self);
void GrabDragPiece_Remove(Game_GrabDragPiece* self);
bool GrabDragPiece_get_Dragging(Game_GrabDragPiece* self);
void GrabDragPiece_set_Dragging(Game_GrabDragPiece* self, bool value);
