#pragma once
#include <cstdint>
#include "Runtime/BaseClasses/Component.h"

class BehaviourManager;
class FixedBehaviourManager;
class LateBehaviourManager;

// A component that can be switched on and off. While it is enabled and its game object is active
// in the hierarchy it is "added": registered with the update managers that its class picks in
// AddToManager, which call Update, FixedUpdate or LateUpdate once per frame. Main thread only.
class Behaviour : public Vuruz::Component
{
public:
    Behaviour(MemLabelId label, ObjectCreationMode mode);
    ~Behaviour() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    const Vuruz::Type* GetType() const override;
    // Whatever the reason, a deactivated behaviour leaves its managers. Overrides call this last.
    void Deactivate(DeactivateOperation operation) override;
    bool SupportsEnabledFlag() const override;
    bool GetEnabled() const override;
    void SetEnabled(bool enabled) override;
    // The component's fields, then "m_Enabled" padded to 4 bytes.
    DECLARE_OBJECT_TRANSFER()

    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    // Each concrete class queues one list node of its own per manager it wants
    // (BaseBehaviourManager::AddBehaviour) and unlinks those nodes again.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    static const Vuruz::Type* GetStaticType();
    // Class initialise and clean-up: create and destroy the update managers.
    static void InitializeClass();
    static void CleanupClass();

    // Adds or removes the behaviour so that it is added exactly when enabled and active.
    void UpdateEnabledState(bool active);
    // Enabled and registered with its managers: what the scripting API calls isActiveAndEnabled.
    bool IsAddedToManager() const { return m_IsAdded != 0; }

private:
    bool IsGameObjectActive() const;

    uint8_t m_Enabled;
    uint8_t m_IsAdded;
};

// The global managers; they exist from the Behaviour class's initialise to its clean-up.
BehaviourManager& GetBehaviourManager();
FixedBehaviourManager& GetFixedBehaviourManager();
LateBehaviourManager& GetLateBehaviourManager();
