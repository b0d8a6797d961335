#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/BaseObject.h"

class BinaryStreamWriteTransfer;
class BinaryStreamReadTransfer;
class PPtrRemapTransfer;
class TypeTreeGenerateTransfer;
class ConvertingReadTransfer;

// Meta flags of the two stored fields: a reference held as an instance ID, and one held as a pointer.
constexpr uint32_t kPPtrFieldMetaFlags = 0x800001;
constexpr uint32_t kResolvedPPtrFieldMetaFlags = 0x1;

// The stored form of a reference, {m_FileID (int), m_PathID (SInt64)}, for each transfer kind. With
// option bit 0 (a serialized file) the stream kinds map it through the persistent manager's hooks;
// without it the instance ID itself is stored as m_FileID, with m_PathID 0. Kept out of line so this
// header stays light.
void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamWriteTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, BinaryStreamReadTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, PPtrRemapTransfer& transfer);
void TransferPPtrInstanceID(int32_t& instanceID, TypeTreeGenerateTransfer& transfer,
                            uint32_t fieldMetaFlags = kPPtrFieldMetaFlags);
void TransferPPtrInstanceID(int32_t& instanceID, ConvertingReadTransfer& transfer);

// A reference held as the target's pointer (null = none), stored like a PPtr and resolved when read
// or remapped: the target only when it is of the given type, else null.
void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, BinaryStreamWriteTransfer& transfer);
void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, BinaryStreamReadTransfer& transfer);
void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, PPtrRemapTransfer& transfer);
void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, TypeTreeGenerateTransfer& transfer);
void TransferResolvedPPtr(Object*& target, const Vuruz::Type* type, ConvertingReadTransfer& transfer);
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
    // The main thread's look-up inline: materials resolve their shader on every pass.
    Object* object = threaded ? GetObjectFromInstanceID(instanceID, true) : InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(T::GetStaticType()) ? static_cast<T*>(object) : nullptr;
}

// Transfers a pointer field in the stored form of PPtr<T>:
//   ResolvedPPtr<Vuruz::Component> reference(pair.component);
//   transfer.Transfer(reference, "component");
template <typename T> class ResolvedPPtr
{
public:
    explicit ResolvedPPtr(T*& target) : m_Target(target) {}

    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Object* object = m_Target;
        TransferResolvedPPtr(object, T::GetStaticType(), transfer);
        m_Target = static_cast<T*>(object);
    }

private:
    T*& m_Target;
};
