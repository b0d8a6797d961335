/*
 * Counts references to an upload handler and keeps its weak link to the managed wrapper; the last
 * Release deletes it.
 */
#include "Modules/VuruzWebRequest/Public/UploadHandler.h"
#include "Runtime/Allocator/MemoryMacros.h"

UploadHandler::UploadHandler() : m_ContentType(kMemWebRequest) {}

UploadHandler::~UploadHandler()
{
    m_Managed.Release();
}

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VZ_DELETE(this, kMemWebRequest);
}

void UploadHandler::SetManagedObject(ScriptingObjectPtr managed)
{
    if (m_Managed.HasTarget())
    {
        // Called while the old link still stands; a null argument only unlinks.
        OnBeforeManagedObjectReleased();
        m_Managed.Release();
    }
    if (managed != nullptr)
    {
        m_Managed.AcquireWeak(managed);
        OnManagedObjectSet(managed);
    }
}
