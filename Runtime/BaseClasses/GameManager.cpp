/*
 * Gives managers their shared defaults: cleanup takes the manager out of the manager context and
 * then runs the base cleanup, while the loading hooks and the field transfer do nothing.
 */
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

GameManager::GameManager(MemLabelId label, ObjectCreationMode) : Object(label) {}

GameManager::~GameManager() = default;

void GameManager::MainThreadCleanup()
{
    // Only slots that hold this very manager: a newer manager of the same class stays.
    ManagerContext& context = GetManagerContext();
    // The scan goes on after a match, so a manager entered in several slots leaves no pointer
    // behind.
    for (int32_t slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (context.m_Managers[slot] == this)
            context.m_Managers[slot] = nullptr;
    }
    Object::MainThreadCleanup();
}

const Vuruz::Type* GameManager::GetType() const
{
    return &TypeRecords::GameManager;
}

const Vuruz::Type* GameManager::GetStaticType()
{
    return &TypeRecords::GameManager;
}

bool GameManager::ShouldIgnoreInGarbageDependencyTracking() const
{
    return true;
}

void GameManager::OnManagersLoaded() {}

void GameManager::OnManagersUnloading() {}

template <class TransferFunction> void GameManager::TransferFields(TransferFunction&) {}
IMPLEMENT_OBJECT_TRANSFER(GameManager)
