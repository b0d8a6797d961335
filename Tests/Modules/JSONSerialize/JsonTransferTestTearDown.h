#pragma once
#include <cstdint>
#include "Modules/JSONSerialize/JSONSerializeModule.h"
#include "Runtime/Mono/ManagedReferenceRebuild.h"
#include "Runtime/Scripting/ManagedFieldTransfer/ManagedTransfererSetup.h"
#include "Runtime/Scripting/ManagedTransferer.h"

// Undoes what a test that reads JSON into managed objects installed: the module's start-up hooks, its
// two transfer tables, the field transfer and the managed-reference hooks.
inline void RemoveJsonFieldTransfer()
{
    JSONSerializeModule::Cleanup();
    for (uint16_t kind : {kManagedTransferJsonRead, kManagedTransferJsonWrite})
        if (ManagedTransferer* table = RegisterManagedTransferer(kind, nullptr))
            DestroyManagedTransferer(table);
    RemoveManagedFieldTransfer();
    RemoveManagedReferenceHooks();
}
