/*
 * Forwards each of two calls to its own event, so whatever listens to that event runs inside the
 * call. The events live in public fields, and neither method touches the other's event.
 */
#include "Game/VuruzEventRelay.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void VuruzEventRelay_RaiseFirst(Game_VuruzEventRelay* self)
{
    VuruzEvent_Invoke(self->first);
}

void VuruzEventRelay_RaiseSecond(Game_VuruzEventRelay* self)
{
    VuruzEvent_Invoke(self->second);
}

namespace
{
// Empty, yet registered below as Start, so the class still exposes that method to the runtime.
void VuruzEventRelay_Start(Game_VuruzEventRelay*) {}
} // namespace

VO2ROD_CLASS_BEGIN(Game_VuruzEventRelay, VUZ_GAME_IMAGE, "", "VuruzEventRelay", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_FIELD(first, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_FIELD(second, "VuruzEngine.Events.VuruzEvent", kFieldAttrPublic);
    VO2ROD_METHOD("Start", VuruzEventRelay_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("RaiseFirst", VuruzEventRelay_RaiseFirst, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("RaiseSecond", VuruzEventRelay_RaiseSecond, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
