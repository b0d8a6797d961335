#include "Platform/Foundation/PlatformNotification.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"

// Reached from the finalisers of LocalNotification and RemoteNotification, on the runtime's
// finaliser thread: they only drop references and free, and touch no engine state.

void InternalCalls::iOS_NotificationHelper_DestroyLocal(intptr_t notification)
{
    DestroyLocalNotification(reinterpret_cast<LocalNotificationHolder*>(notification));
}

void InternalCalls::iOS_NotificationHelper_DestroyRemote(intptr_t notification)
{
    DestroyRemoteNotification(reinterpret_cast<RemoteNotificationHolder*>(notification));
}
