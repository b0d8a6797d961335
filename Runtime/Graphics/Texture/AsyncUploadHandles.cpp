/*
 * Turns the upload handle stored in a texture or mesh into a pair of 64-bit values and back, so a
 * caller can poll the upload without keeping the object.
 */
#include "Runtime/Graphics/Texture/AsyncUploadHandles.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshAsyncLoadContext.h"
#include "Runtime/Graphics/Texture/Texture.h"

AsyncUploadHandle GetAsyncUploadHandle(const Object& object)
{
    if (object.Is<Texture>())
        return static_cast<const Texture&>(object).GetAsyncUploadHandle();
    if (object.Is<Mesh>())
        return static_cast<const Mesh&>(object).GetAsyncUploadCommand();
    return AsyncUploadHandle();
}

bool GetPendingAsyncUpload(Object& object, uint64_t* fence, uint64_t* fenceFlags)
{
    const AsyncUploadHandle handle = GetAsyncUploadHandle(object);
    // A null handle goes through the same test as a finished upload. On false neither output is
    // written, so the caller's values stay as they were.
    if (AsyncUploadManager::IsUploadDone(handle))
        return false;
    *fence = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle.command));
    *fenceFlags = handle.version;
    return true;
}

bool IsAsyncUploadFenceDone(uint64_t fence, uint64_t fenceFlags)
{
    AsyncUploadHandle handle;
    handle.command = reinterpret_cast<void*>(static_cast<uintptr_t>(fence));
    handle.version = static_cast<uint32_t>(fenceFlags);
    return AsyncUploadManager::IsUploadDone(handle);
}
