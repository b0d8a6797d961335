#include "Runtime/Animation/ConstraintManager.h"
#include <memory>
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Runtime/Utilities/RegisterStaticInitialization.h"

namespace
{
std::unique_ptr<ConstraintManager>& Instance()
{
    static std::unique_ptr<ConstraintManager> manager;
    return manager;
}

void ConstraintManagerStep()
{
    if (ConstraintManager* manager = Instance().get())
        manager->Update();
}

// No native class answers to the constraint types, so no listed behaviour belongs to the family.
bool IsActiveConstraintWithSources(const Behaviour*)
{
    return false;
}
} // namespace

ConstraintManager::ConstraintManager() : m_LastCollected(0)
{
    GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate] = &ConstraintManagerStep;
}

ConstraintManager::~ConstraintManager()
{
    PlayerLoopStepFunction& slot = GetPlayerLoopStepSlots()[kPlayerLoopSystem_PreLateUpdate_ConstraintManagerUpdate];
    if (slot == &ConstraintManagerStep)
        slot = nullptr;
}

void ConstraintManager::Update()
{
    IntegrateLists();
    size_t collected = 0;
    for (ListMap::iterator it = m_Lists.begin(); it != m_Lists.end(); ++it)
    {
        BehaviourListNode* head = it->second.live;
        for (BehaviourListNode* node = head->GetNext(); node != nullptr && node != head; node = node->GetNext())
            if (IsActiveConstraintWithSources(node->GetData()))
                ++collected;
    }
    m_LastCollected = collected;
    // Ordering, batching and the evaluation jobs start from the collected constraints; with none
    // there is nothing to order and no job is scheduled.
}

ConstraintManager& GetConstraintManager()
{
    std::unique_ptr<ConstraintManager>& manager = Instance();
    if (manager == nullptr)
        manager.reset(new ConstraintManager());
    return *manager;
}

void CleanupConstraintManager()
{
    Instance().reset();
}

namespace
{
// Made with the engine's start-up list, so that its step is in the player loop from the start.
const StaticInitRegistration s_ManagerLifetime([](void*) { GetConstraintManager(); },
                                               [](void*) { CleanupConstraintManager(); });
} // namespace
