#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"

// A reference from one object to another: in memory the target's instance ID (0 = null). The
// dereference goes through the instance-ID map and loads persistent objects on demand; it does not
// check the target's type (typed users call IsDerivedFrom, or use PPtrResolveTyped).
template <typename T> class PPtr
{
public:
    PPtr() : m_InstanceID(0) {}
    explicit PPtr(int32_t instanceID) : m_InstanceID(instanceID) {}
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    T* Dereference() const { return static_cast<T*>(InstanceIDToObject(m_InstanceID)); }
    operator T*() const { return Dereference(); }
    T* operator->() const { return Dereference(); }
    T& operator*() const { return *Dereference(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

private:
    int32_t m_InstanceID;
};

// The resolution used where a reference is held as a pointer (a game object's component list): the
// object only when its type is T or derived from it, else null.
template <typename T> T* PPtrResolveTyped(int32_t instanceID, bool threaded)
{
    Object* object = GetObjectFromInstanceID(instanceID, threaded);
    return object != nullptr && object->IsDerivedFrom(T::GetStaticType()) ? static_cast<T*>(object) : nullptr;
}
