#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/FixedBehaviourManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LateBehaviourManager.h"
#include "Runtime/BaseClasses/NativeClassRegistration.h"
#include "Runtime/BaseClasses/UpdateManager.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;

// Never produced (abstract); the hooks carry the class initialise and clean-up that own the managers.
const bool s_BehaviourHooksSet = SetNativeClassHooks(
    TypeRecords::Behaviour, NativeClassHooks{&AbstractClassFactory, static_cast<int32_t>(sizeof(Behaviour)),
                                             &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass});

template <typename T> void CreateIfAbsent(T*& manager)
{
    if (manager == nullptr)
        manager = new T();
}

template <typename T> void DestroyIfPresent(T*& manager)
{
    delete manager;
    manager = nullptr;
}
} // namespace

Behaviour::Behaviour(MemLabelId label, ObjectCreationMode mode)
    : Vuruz::Component(label, mode), m_Enabled(1), m_IsAdded(0)
{
    (void)s_BehaviourHooksSet;
}

Behaviour::~Behaviour() {}

void Behaviour::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vuruz::Component::AwakeFromLoad(mode);
    UpdateEnabledState(IsGameObjectActive());
}

const Vuruz::Type* Behaviour::GetType() const
{
    return &TypeRecords::Behaviour;
}

const Vuruz::Type* Behaviour::GetStaticType()
{
    return &TypeRecords::Behaviour;
}

void Behaviour::Deactivate(DeactivateOperation)
{
    if (m_IsAdded == 0)
        return;
    m_IsAdded = 0;
    RemoveFromManager();
}

bool Behaviour::SupportsEnabledFlag() const
{
    return true;
}

bool Behaviour::GetEnabled() const
{
    return m_Enabled != 0;
}

void Behaviour::SetEnabled(bool enabled)
{
    // Unchanged: the registration is deliberately not re-evaluated, so enabling an enabled
    // behaviour never adds it behind the activation pass's back.
    if ((m_Enabled != 0) == enabled)
        return;
    m_Enabled = enabled ? 1 : 0;
    UpdateEnabledState(IsGameObjectActive());
}

void Behaviour::Update() {}
void Behaviour::FixedUpdate() {}
void Behaviour::LateUpdate() {}

void Behaviour::UpdateEnabledState(bool active)
{
    const uint8_t shouldBeAdded = active && m_Enabled != 0 ? 1 : 0;
    if (shouldBeAdded == m_IsAdded)
        return;
    // The flag first: AddToManager and RemoveFromManager may call back into code that reads it.
    m_IsAdded = shouldBeAdded;
    if (shouldBeAdded != 0)
        AddToManager();
    else
        RemoveFromManager();
}

bool Behaviour::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

void Behaviour::InitializeClass()
{
    CreateIfAbsent(s_BehaviourManager);
    CreateIfAbsent(s_FixedBehaviourManager);
    CreateIfAbsent(s_LateBehaviourManager);
    CreateIfAbsent(s_UpdateManager);
}

void Behaviour::CleanupClass()
{
    DestroyIfPresent(s_BehaviourManager);
    DestroyIfPresent(s_FixedBehaviourManager);
    DestroyIfPresent(s_LateBehaviourManager);
    DestroyIfPresent(s_UpdateManager);
}

BehaviourManager& GetBehaviourManager()
{
    return *s_BehaviourManager;
}

FixedBehaviourManager& GetFixedBehaviourManager()
{
    return *s_FixedBehaviourManager;
}

LateBehaviourManager& GetLateBehaviourManager()
{
    return *s_LateBehaviourManager;
}

namespace
{
// The enabled flag's node flags as files store them.
constexpr TransferMetaFlags kEnabledMetaFlags = 0x101;
} // namespace

template <class TransferFunction> void Behaviour::TransferFields(TransferFunction& transfer)
{
    Vuruz::Component::TransferFields(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}
IMPLEMENT_OBJECT_TRANSFER(Behaviour)
