/*
 * Lets a scene button open the log console's second window; the component has no state and simply
 * passes the call on.
 */
#include "Game/ConsoleOpener.h"
#include "Game/GameImage.h"
#include "Platform/LogConsole/LogConsole.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void ConsoleOpener_Open(ConsoleOpener*)
{
    LogConsole_OpenSecondWindow();
}

VO2ROD_CLASS_BEGIN(ConsoleOpener, VUZ_GAME_IMAGE, "", "ConsoleOpener", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Open", ConsoleOpener_Open, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()
