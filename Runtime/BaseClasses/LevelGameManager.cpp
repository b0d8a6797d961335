#include "Runtime/BaseClasses/LevelGameManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"

LevelGameManager::LevelGameManager(MemLabelId label, ObjectCreationMode mode) : GameManager(label, mode) {}

LevelGameManager::~LevelGameManager() = default;

const Vuruz::Type* LevelGameManager::GetType() const
{
    return &TypeRecords::LevelGameManager;
}

const Vuruz::Type* LevelGameManager::GetStaticType()
{
    return &TypeRecords::LevelGameManager;
}

const char* LevelGameManager::GetName() const
{
    // The runtime type array knows the concrete class even where only this base is compiled in;
    // an object not registered yet has no index and falls back to its own record.
    const Vuruz::Type* type = Vuruz::Type::GetTypeByRuntimeTypeIndex(GetRuntimeTypeIndex());
    if (type == nullptr)
        type = GetType();
    return type->GetName();
}

template <class TransferFunction> void LevelGameManager::TransferFields(TransferFunction& transfer)
{
    GameManager::TransferFields(transfer);
}
IMPLEMENT_OBJECT_TRANSFER(LevelGameManager)
