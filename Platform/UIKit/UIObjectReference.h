#pragma once
#include "Platform/UIKit/UIObject.h"

// A reference held by a queued task: released when the task is dropped, whether it ran or the run
// loop was reset first. Shared through a std::shared_ptr, since tasks are copyable.
class UIObjectReference
{
public:
    explicit UIObjectReference(UIObject* object) : m_Object(object) { m_Object->Retain(); }
    ~UIObjectReference() { m_Object->Release(); }
    UIObjectReference(const UIObjectReference&) = delete;
    UIObjectReference& operator=(const UIObjectReference&) = delete;

private:
    UIObject* m_Object;
};
