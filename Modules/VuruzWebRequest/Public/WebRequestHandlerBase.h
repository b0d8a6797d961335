#pragma once
#include <atomic>
#include <cstdint>
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/Utilities/CoreString.h"

// What download and upload handlers share: an atomic count (the last release destroys the handler
// under "WebRequest"), a weak link to the managed wrapper, so the handler never keeps the wrapper
// alive, and a content type.
class WebRequestHandlerBase
{
public:
    WebRequestHandlerBase();
    virtual ~WebRequestHandlerBase();
    WebRequestHandlerBase(const WebRequestHandlerBase&) = delete;
    WebRequestHandlerBase& operator=(const WebRequestHandlerBase&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // Drops the old link (telling the subclass first), then links weakly to the given object.
    void SetManagedObject(ScriptingObjectPtr managed);
    ScriptingObjectPtr GetManagedObject() const { return m_Managed.Resolve(); }

    const core::string& GetContentType() const { return m_ContentType; }
    void SetContentType(const core::string& type) { m_ContentType = type; }

protected:
    virtual void OnBeforeManagedObjectReleased() {}
    virtual void OnManagedObjectSet(ScriptingObjectPtr) {}

private:
    std::atomic<int32_t> m_RefCount{1};
    ScriptingGCHandle m_Managed;
    core::string m_ContentType;
};
