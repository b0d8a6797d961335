/*
 * Walks the reference graph depth first: the functor hands itself to a remap transfer, which calls
 * it back for the references of the object being visited.
 */
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/PPtrRemapTransfer.h"

int32_t IDCollectorFunctor::GenerateInstanceID(int32_t instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kStrongPPtrMask) == 0)
        return instanceID;
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr)
        return instanceID;
    // Inserted before its references are visited, so a cycle from A to B to A stops at the second
    // A.
    if (!m_IDs->insert(instanceID).second)
        return instanceID;
    PPtrRemapTransfer transfer(kNoTransferInstructionFlags, false);
    transfer.SetGenerateIDFunctor(this);
    object->Transfer(transfer);
    return instanceID;
}

void CollectReferencedObjectIDs(Object* object, std::set<int32_t>& ids)
{
    if (object == nullptr)
        return;
    IDCollectorFunctor collector(&ids);
    collector.GenerateInstanceID(object->GetInstanceID(), kStrongPPtrMask);
}
