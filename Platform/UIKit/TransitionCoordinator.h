#pragma once
#include <functional>
#include <vector>
#include "Platform/UIKit/AffineTransform.h"

// What a controller learns of an interface rotation: the turn it makes and the blocks to run when it
// ends. Whoever drives the rotation ends it with Complete. Main thread only.
class TransitionCoordinator
{
public:
    explicit TransitionCoordinator(const CGAffineTransform& targetTransform) : m_TargetTransform(targetTransform) {}

    CGAffineTransform GetTargetTransform() const { return m_TargetTransform; }
    // No animation block in the stand-in: only the completion is kept.
    void AnimateAlongsideTransition(std::function<void()> completion)
    {
        m_Completions.push_back(std::move(completion));
    }
    // Runs the completions in the order they came, once.
    void Complete()
    {
        std::vector<std::function<void()>> completions;
        completions.swap(m_Completions);
        for (const std::function<void()>& completion : completions)
            completion();
    }

private:
    CGAffineTransform m_TargetTransform;
    std::vector<std::function<void()>> m_Completions;
};
