#include "Game/DragRangeDown.h"
#include "Game/GameImage.h"
#include "Game/LevelScriptWiring.h"
#include "Game/PieceScriptSteps.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Transform.h"

// The clamp switch stays as the scene set it; only the bounds are this script's.
void DragRangeDown_Start(Game_DragRangeDown* self)
{
    const float top = Transform_get_localPosition(TransformOf(self)).y;
    DragToTarget_SetClamp(Need(self->drag), 0.0f, kDragRangeBottom, 0.0f, top);
}

VO2ROD_CLASS_BEGIN(Game_DragRangeDown, VUZ_GAME_IMAGE, "", "DragRangeDown", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(drag, "DragToTarget", kFieldAttrPublic);
    VO2ROD_METHOD("Start", DragRangeDown_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
