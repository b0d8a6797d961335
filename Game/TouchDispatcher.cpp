#include "Game/TouchDispatcher.h"
#include "Game/GameImage.h"
#include "Game/PointerInput.h"
#include "Game/TouchQuery.h"
#include "Game/TouchTarget.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Camera.h"
#include "VuruzEngine/CoreModule/ComponentGeneric.h"
#include "VuruzEngine/Physics2DModule/Physics2D.h"

namespace
{
// The target under the pointer; the camera is not checked, every scene with taps has one.
Game_TouchTarget* TargetUnderPointer(Game_PointerInput* pointer)
{
    const VuruzEngine_Ray ray = Camera_ScreenPointToRay(Camera_get_main(), PointerInput_get_ScreenPosition(pointer));
    VuruzEngine_RaycastHit2D hit = Physics2D_GetRayIntersection(ray, kTouchRayDistance, kTouchTargetLayerMask);
    if (RaycastHit2D_get_collider(&hit) == nullptr)
        return nullptr;
    // The body's transform when the collider has one, as the level objects are built.
    auto* transform = reinterpret_cast<VuruzEngine_Component*>(RaycastHit2D_get_transform(&hit));
    return Component_GetComponent<Game_TouchTarget>(transform);
}
} // namespace

void TouchDispatcher_Update(Game_TouchDispatcher*)
{
    Game_PointerInput* pointer = PointerInput_get_Instance();
    // Four independent questions: a tap that is no swipe reaches both handlers of each pair.
    if (TouchQuery_Began(pointer))
        if (Game_TouchTarget* target = TargetUnderPointer(pointer))
            TouchTarget_OnPressed(target);
    if (TouchQuery_BeganIgnoringBlock(pointer))
        if (Game_TouchTarget* target = TargetUnderPointer(pointer))
            TouchTarget_OnPressedIgnoringBlock(target);
    if (TouchQuery_Ended(pointer))
        if (Game_TouchTarget* target = TargetUnderPointer(pointer))
            TouchTarget_OnReleased(target);
    if (TouchQuery_EndedIgnoringBlock(pointer))
        if (Game_TouchTarget* target = TargetUnderPointer(pointer))
            TouchTarget_OnReleasedIgnoringBlock(target);
}

VO2ROD_CLASS_BEGIN(Game_TouchDispatcher, VUZ_GAME_IMAGE, "", "TouchDispatcher", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Update", TouchDispatcher_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
