#pragma once
// The behaviour manager of the constraint components (components that drive their own transform
// from weighted source transforms). Once per frame, in "PreLateUpdate/ConstraintManagerUpdate", it
// collects the active constraints with sources, orders them so that each runs after those it
// depends on, and evaluates and writes them batch by batch. No constraint component type exists in
// this build, so the step integrates its lists, finds nothing and returns.
#include <cstddef>
#include "Runtime/BaseClasses/BaseBehaviourManager.h"

class ConstraintManager : public BaseBehaviourManager
{
public:
    // Installs the player-loop step; the destructor removes it.
    ConstraintManager();
    ~ConstraintManager() override;

    void Update() override;

    // Constraints the last step collected (always 0 while no constraint type is registered).
    size_t GetLastCollectedCount() const { return m_LastCollected; }

private:
    size_t m_LastCollected;
};

// The engine-wide manager, made on first use.
ConstraintManager& GetConstraintManager();
// Destroys the engine-wide manager (and removes its step), when there is one.
void CleanupConstraintManager();
