/*
 * Passes both points of a drag and the threshold unchanged to the swipe detector and returns its
 * code, so the two cannot drift apart. The method is static and keeps no state.
 */
#include "Game/AxisDragHandle.h"
#include "Game/GameImage.h"
#include "Game/SwipeDetector.h"
#include "Platform/VO2ROD/ClassDefinition.h"

int32_t AxisDragHandle_DirectionOf(float x1, float y1, float x2, float y2, float threshold)
{
    return SwipeDetector_DirectionWithThreshold(x1, y1, x2, y2, threshold);
}

VO2ROD_CLASS_BEGIN(Game_AxisDragHandle, VUZ_GAME_IMAGE, "", "AxisDragHandle", VO2ROD_DEF(System_Object),
                   kTypeAttrPublic)
VO2ROD_METHOD("DirectionOf", AxisDragHandle_DirectionOf, "System.Int32",
              "System.Single,System.Single,System.Single,System.Single,System.Single",
              kMethodAttrPublic | kMethodAttrStatic);
VO2ROD_CLASS_END()
