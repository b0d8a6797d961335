#pragma once
// The output that binds a graph of animation playables to an Animator: keeps the Animator told
// which playable it evaluates, and hands the Director the Animator's batch callbacks in the phases
// of the Animator's update mode.
#include "Runtime/Director/Core/PlayableOutput.h"

class AnimationPlayable;
class AnimationPlayableOutput;

// What the output needs of its Animator; the Animator implements it.
class IAnimationOutputTarget
{
public:
    virtual ~IAnimationOutputTarget() = default;
    // 0 normal, 1 animate physics, 2 unscaled time.
    virtual int32_t GetUpdateMode() const = 0;
    virtual void AddBoundOutput(AnimationPlayableOutput& output) = 0;
    virtual void RemoveBoundOutput(AnimationPlayableOutput& output) = 0;
    virtual void OnBoundOutputChanged(AnimationPlayableOutput& output) = 0;
    virtual Object* GetTargetObject() = 0;
};

class AnimationPlayableOutput : public PlayableOutput
{
public:
    AnimationPlayableOutput(const char* name, PlayableGraph* graph);

    void OnDestroy() override;
    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    int32_t GetAcceptedPlayableKind() const override { return 0; }
    void GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>& out) const override;
    bool SetSourcePlayable(Playable* node) override;
    void OnObjectDestroyed(Object* object) override;
    void SetSourcePort(int32_t port) override;
    void OnSourceChanged() override;
    void OnPrepareFrame(const PlayableFrameContext&) override {}

    IAnimationOutputTarget* GetTarget() const { return m_Target; }
    void SetTarget(IAnimationOutputTarget* target);
    void Rebind();
    void ResolveSource();
    // The first mix playable reached from the source, or null.
    AnimationPlayable* GetResolvedSource() const { return m_ResolvedSource; }

    // The Animator's batch update installs its two callbacks here.
    static void SetBatchCallbacks(PlayableEvaluationCallback begin, PlayableEvaluationCallback end);

private:
    IAnimationOutputTarget* m_Target = nullptr;
    AnimationPlayable* m_ResolvedSource = nullptr;
};
