/*
 * Builds an object's type tree by resetting the caller's tree and running the object's own
 * Transfer over it with a generating transfer, whose base addresses must be set beforehand.
 */
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/TransferFunctions/TypeTree.h"
#include "Runtime/Serialize/TransferFunctions/TypeTreeGenerateTransfer.h"

namespace
{
ManagedInstanceFunction s_ManagedInstance = nullptr;
}

void GenerateTypeTree(Object& object, TypeTree& tree, TransferInstructionFlags flags)
{
    // Copied rather than moved, so the caller's tree keeps its own label.
    const TypeTree fresh(kMemTypeTree);
    tree = fresh;
    TypeTreeGenerateTransfer transfer(tree, flags);
    transfer.SetNativeObject(&object, object.GetType()->GetSize());
    const void* managedBase = nullptr;
    int32_t managedSize = 0;
    // Without a function or a managed instance, only fields inside the native object get offsets.
    if (s_ManagedInstance != nullptr && s_ManagedInstance(object, &managedBase, &managedSize))
        transfer.SetManagedObject(managedBase, managedSize);
    object.Transfer(transfer);
}

void SetManagedInstanceFunction(ManagedInstanceFunction function)
{
    s_ManagedInstance = function;
}
