/*
 * Answers a tap by opening the address held in url and then sending eventName to analytics; both
 * strings are public fields, and no default is set for either of them here.
 */
#include "Game/RateButton.h"
#include "Game/GameAnalytics.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/CoreModule/Application.h"

void RateButton_Click(RateButton* self)
{
    Application_OpenURL(self->url);
    GameAnalytics_SendMenuEvent(self->eventName);
}

VO2ROD_CLASS_BEGIN(RateButton, VUZ_GAME_IMAGE, "", "RateButton", VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
    VO2ROD_FIELD(eventName, "System.String", kFieldAttrPublic);
    VO2ROD_FIELD(url, "System.String", kFieldAttrPublic);
    VO2ROD_METHOD("Click", RateButton_Click, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
