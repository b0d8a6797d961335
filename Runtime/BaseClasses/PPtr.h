#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"

class BinaryStreamWriteTransfer;
class BinaryStreamReadTransfer;
class PPtrRemapTransfer;
class TypeTreeGenerateTransfer;
class ConvertingReadTransfer;

// The stored form of a reference, {m_FileID (int), m_PathID (SInt64)}, for each transfer kind;
// the stream kinds map it through the persistent manager's hooks. Kept out of line so this header
// stays light.
void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamWriteTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamReadTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, PPtrRemapTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, TypeTreeGenerateTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, ConvertingReadTransfer& transfer);
// "PPtr<ClassName>" in a per-thread buffer that lives until the next call with another name.
const char* PPtrTypeString(const char* className);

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

    // The stored type name; the class name is read at each call, since it is set at registration.
    static const char* GetTypeString() { return PPtrTypeString(T::GetStaticType()->GetName()); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        TransferPPtrInstanceID(m_InstanceID, transfer);
    }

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
