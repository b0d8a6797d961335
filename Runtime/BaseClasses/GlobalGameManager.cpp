#include "Runtime/BaseClasses/GlobalGameManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

GlobalGameManager::GlobalGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

GlobalGameManager::~GlobalGameManager() = default;

const Vuruz::Type* GlobalGameManager::GetType() const
{
    return &TypeRecords::GlobalGameManager;
}

const Vuruz::Type* GlobalGameManager::GetStaticType()
{
    return &TypeRecords::GlobalGameManager;
}

const char* GlobalGameManager::GetName() const
{
    // The runtime type array knows the concrete class even where only this base is compiled in;
    // an object not registered yet has no index and falls back to its own record.
    const Vuruz::Type* type = Vuruz::Type::GetTypeByRuntimeTypeIndex(GetRuntimeTypeIndex());
    if (type == nullptr)
        type = GetType();
    return type->GetName();
}

template <class TransferFunction> void GlobalGameManager::TransferFields(TransferFunction& transfer)
{
    GameManager::TransferFields(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(GlobalGameManager)
