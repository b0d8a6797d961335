/*
 * Serves the first finger's position through one shared object in a static field. Callers take the
 * object from the instance getter and ask it for the position; the getter ignores its receiver, so
 * the object is only something to call on and no order of calls matters.
 */
#include "Game/PointerInput.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibCollections.h"
#include "VuruzEngine/CoreModule/Input.h"

Game_PointerInput* PointerInput_get_Instance()
{
    Game_PointerInput_StaticFields* statics = VO2ROD_STATICS(Game_PointerInput);
    if (statics->s_Instance == nullptr)
        statics->s_Instance = vo2rod_collections::NewObject<Game_PointerInput>(VO2ROD_CLASS(Game_PointerInput));
    return statics->s_Instance;
}

VuruzEngine_Vector3 PointerInput_get_ScreenPosition(Game_PointerInput*)
{
    // Touch 0 exists only while the count is at least one, so the count is tested before the touch
    // is fetched.
    if (Input_get_touchCount() < 1)
        return VuruzEngine_Vector3{0.0f, 0.0f, 0.0f};
    const VuruzEngine_Touch touch = Input_GetTouch(0);
    return VuruzEngine_Vector3{touch.m_Position.x, touch.m_Position.y, 0.0f};
}

VO2ROD_CLASS_BEGIN(Game_PointerInput, VUZ_GAME_IMAGE, "", "PointerInput", VO2ROD_DEF(System_Object), kTypeAttrPublic)
    typedef Game_PointerInput_StaticFields Statics;
    VO2ROD_STATIC_FIELD(Statics, s_Instance, "PointerInput", kFieldAttrPrivate | kFieldAttrStatic);
    VO2ROD_METHOD("get_Instance", PointerInput_get_Instance, "PointerInput", "",
                  kMethodAttrPublic | kMethodAttrStatic | kMethodAttrSpecialName);
    VO2ROD_METHOD("get_ScreenPosition", PointerInput_get_ScreenPosition, "VuruzEngine.Vector3", "",
                  kMethodAttrPublic | kMethodAttrSpecialName);
VO2ROD_CLASS_END()
