#pragma once
#include "Runtime/BaseClasses/NonCopyable.h"

// A provider library the subsystem manager loaded. Unloading forgets the handle; the provider's
// own code releases whatever the handle stands for.
class XRLibrary : public NonCopyable
{
public:
    XRLibrary() = default;
    virtual ~XRLibrary();

    void Unload();
    void SetLoaded(void* handle)
    {
        m_Loaded = true;
        m_Handle = handle;
    }
    bool IsLoaded() const { return m_Loaded; }
    void* GetHandle() const { return m_Handle; }

private:
    bool m_Loaded = false;
    void* m_Handle = nullptr;
};
