/*
 * Registers a component with empty Start and Update methods under the names the runtime looks up;
 * it has no fields of its own and changes no state.
 */
#include "Game/EmptyComponent.h"
#include "Game/GameImage.h"
#include "Platform/VO2ROD/ClassDefinition.h"

void EmptyComponent_Start(Game_EmptyComponent*) {}

void EmptyComponent_Update(Game_EmptyComponent*) {}

VO2ROD_CLASS_BEGIN(Game_EmptyComponent, VUZ_GAME_IMAGE, "", "EmptyComponent", VO2ROD_DEF(VuruzEngine_MonoBehaviour),
                   kTypeAttrPublic)
    VO2ROD_METHOD("Start", EmptyComponent_Start, "System.Void", "", kMethodAttrPrivate);
    VO2ROD_METHOD("Update", EmptyComponent_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
