#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.iOS.NotificationHelper: releases the iOS layer's object behind a managed notification.
// Zero releases nothing; both may run on the finaliser thread.
struct VuruzEngine_iOS_NotificationHelper
{
    ScriptingObject header;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_iOS_NotificationHelper);

void NotificationHelper_DestroyLocal(intptr_t notification);
void NotificationHelper_DestroyRemote(intptr_t notification);
