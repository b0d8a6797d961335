#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/Mono/AsyncOperation.h"

void InternalCalls::AsyncOperation_InternalDestroy(intptr_t operation)
{
    // The finaliser thread calls this; the operation's destruction must wait for the main thread.
    AsyncOperation::ReleaseFromManagedFinalizer(reinterpret_cast<AsyncOperation*>(operation));
}
