#include "Modules/VuruzWebRequest/Public/WebRequestHandlerBase.h"
#include "Runtime/Allocator/MemoryMacros.h"

WebRequestHandlerBase::WebRequestHandlerBase() : m_ContentType(kMemWebRequest) {}

WebRequestHandlerBase::~WebRequestHandlerBase()
{
    m_Managed.Release();
}

void WebRequestHandlerBase::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VZ_DELETE(this, kMemWebRequest);
}

void WebRequestHandlerBase::SetManagedObject(ScriptingObjectPtr managed)
{
    if (m_Managed.HasTarget())
    {
        OnBeforeManagedObjectReleased();
        m_Managed.Release();
    }
    if (managed != nullptr)
    {
        m_Managed.AcquireWeak(managed);
        OnManagedObjectSet(managed);
    }
}
