#pragma once
// The behaviour manager of the constraint components (components that drive their own transform
// from weighted source transforms). Once per frame, in "PreLateUpdate/ConstraintManagerUpdate", it
// collects the active constraints with sources, orders them so that each runs after those it
// depends on, and evaluates and writes them batch by batch. No constraint component type exists in
// this build, so in the player the step integrates its lists, finds nothing and returns.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Runtime/Animation/ConstraintJobRecord.h"
#include "Runtime/BaseClasses/BaseBehaviourManager.h"
#include "Runtime/Jobs/JobFence.h"

class ConstraintManager : public BaseBehaviourManager
{
public:
    // Installs the player-loop step; the destructor removes it.
    ConstraintManager();
    ~ConstraintManager() override;

    void Update() override;

    // Constraints the last step collected, and the batches it ran.
    size_t GetLastCollectedCount() const { return m_LastCollected; }
    size_t GetLastBatchCount() const { return m_LastBatches; }

    struct Entry
    {
        int32_t order;
        IConstraint* constraint;
    };
    // Largest order first; a constraint's order grows with the constraints below it on its own
    // game object, in its sub-tree and depending on it, so that those it depends on come earlier.
    static void OrderConstraints(std::vector<Entry>& entries);

private:
    void RunBatch(const Entry* entries, size_t count);

    JobFence m_Fence;
    std::vector<ConstraintJobRecord> m_Records;
    std::vector<ConstraintJobResult> m_Results;
    size_t m_LastCollected;
    size_t m_LastBatches;
};

// The engine-wide manager, made on first use.
ConstraintManager& GetConstraintManager();
// Destroys the engine-wide manager (and removes its step), when there is one.
void CleanupConstraintManager();
