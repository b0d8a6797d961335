/*
 * Gives the audio callbacks one way to run a delegate: its exception is caught in a local and
 * raised again after Invoke returns.
 */
#include "VuruzEngine/AudioModule/AudioDelegates.h"
#include "Platform/VO2ROD/ManagedDelegate.h"
#include "Platform/VO2ROD/ScriptingAPI.h"

void InvokeAudioCallback(System_MulticastDelegate* callback, void** arguments)
{
    ScriptingObject* exception = nullptr;
    ManagedDelegate::Invoke(callback, arguments, &exception);
    if (exception != nullptr)
        scripting_raise_exception(exception);
}
