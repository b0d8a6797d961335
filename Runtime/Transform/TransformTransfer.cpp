#include <type_traits>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentManagerHooks.h"
#include "Runtime/Math/VectorTransfer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
template <class TransferFunction> bool ResolvesReferences(const TransferFunction&)
{
    return IsReadingTransfer<TransferFunction>::value;
}

// A remap that writes back hands new instance IDs, which the pointers must follow.
bool ResolvesReferences(const PPtrRemapTransfer& transfer)
{
    return transfer.IsWriteBack();
}

// Anything that is not a transform reads as null; the consistency check removes such children.
template <class TransferFunction>
Transform* ResolveTransform(const PPtr<Transform>& reference, TransferFunction& transfer)
{
    const bool threaded = IsReadingTransfer<TransferFunction>::value && IsLoadingThreadTransfer(transfer.GetFlags());
    if (reference.GetInstanceID() == 0)
        return nullptr;
    // Inside a file read a dereference is refused as recursive, and a parent is read before its
    // children: the target is produced now and read later in the same load.
    const PersistentManagerHooks& hooks = GetPersistentManagerHooks();
    if (IsReadingTransfer<TransferFunction>::value && (transfer.GetFlags() & kReadWriteFromSerializedFile) != 0 &&
        hooks.preallocateObject != nullptr)
    {
        Object* object = hooks.preallocateObject(reference.GetInstanceID());
        return object != nullptr && object->IsDerivedFrom(&TypeRecords::Transform) ? static_cast<Transform*>(object)
                                                                                   : nullptr;
    }
    return PPtrResolveTyped<Transform>(reference.GetInstanceID(), threaded);
}
} // namespace

template <class TransferFunction> void Transform::TransferObjectLinks(TransferFunction& transfer)
{
    // The links are pointers in memory and references in the data.
    dynamic_array<PPtr<Transform>> children(kMemTempAlloc);
    children.resize_uninitialized(m_Children.size());
    for (size_t i = 0; i < m_Children.size(); ++i)
        children[i] = PPtr<Transform>(m_Children[i]);
    PPtr<Transform> father(m_Father);

    transfer.Transfer(children, "m_Children", kHideInEditorMask | kStrongPPtrMask);
    transfer.Align();
    transfer.Transfer(father, "m_Father", kHideInEditorMask);

    if (!ResolvesReferences(transfer))
        return;
    m_Children.resize_uninitialized(children.size());
    for (size_t i = 0; i < children.size(); ++i)
        m_Children[i] = ResolveTransform(children[i], transfer);
    m_Father = ResolveTransform(father, transfer);
}

template <class TransferFunction> void Transform::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    // At run time the hierarchy holds the values; the staging copy is what gets written.
    if (std::is_same<TransferFunction, BinaryStreamWriteTransfer>::value && m_Hierarchy != nullptr)
        CopyTRSFromHierarchy();
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kTransferUsingFlowMappingStyle);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kTransferUsingFlowMappingStyle);
    if ((transfer.GetFlags() & kTransferSkipsObjectLinks) == 0)
        TransferObjectLinks(transfer);
    // A live transform's node takes what was read, marking nothing.
    if (IsReadingTransfer<TransferFunction>::value && m_Hierarchy != nullptr)
        CopyTRSToHierarchy();
}
IMPLEMENT_OBJECT_TRANSFER(Transform)
