/*
 * Keeps an animation target told which playable it evaluates. Changing the source, port or target
 * follows one order: the output leaves its current target, makes the change, resolves the source
 * again and joins the target it now has. Resolving walks through pass-through playables and ends
 * in null at an empty or out-of-range port, or at a playable that is not an animation playable.
 * The two batch callbacks are static, so one pair serves all outputs.
 */
#include "Runtime/Animation/Director/AnimationPlayableOutput.h"
#include <algorithm>
#include "Runtime/Animation/Director/AnimationMixerPlayable.h"
#include "Runtime/Animation/Director/AnimationPlayable.h"

namespace
{
void NoBatch(PlayableOutput* const*, int32_t, int32_t)
{
}

PlayableEvaluationCallback s_Begin = &NoBatch;
PlayableEvaluationCallback s_End = &NoBatch;
} // namespace

void AnimationPlayableOutput::SetBatchCallbacks(PlayableEvaluationCallback begin, PlayableEvaluationCallback end)
{
    // Null puts the empty function back, so the pointers handed out as evaluation requests can
    // always be called.
    s_Begin = begin != nullptr ? begin : &NoBatch;
    s_End = end != nullptr ? end : &NoBatch;
}

AnimationPlayableOutput::AnimationPlayableOutput(const char* name, PlayableGraph* graph)
    : PlayableOutput(ComputePlayableOutputNameHash(name), graph)
{
}

void AnimationPlayableOutput::OnDestroy()
{
    if (m_Target != nullptr)
        m_Target->RemoveBoundOutput(*this);
    PlayableOutput::OnDestroy();
}

ScriptingClassPtr AnimationPlayableOutput::GetScriptingClass() const
{
    return FindAnimationScriptingClass("AnimationPlayableOutput");
}

bool AnimationPlayableOutput::IsOfType(ScriptingClassPtr klass) const
{
    if (klass != nullptr && klass == FindAnimationScriptingClass("AnimationPlayableOutput"))
        return true;
    return PlayableOutput::IsOfType(klass);
}

void AnimationPlayableOutput::GetEvaluationCallbacks(std::vector<PlayableEvaluationRequest>& out) const
{
    // Animate physics runs in the fixed update; every other mode in the pre-late update.
    const bool physics = m_Target != nullptr && m_Target->GetUpdateMode() == 1;
    out.push_back({s_Begin, physics ? 0 : 3});
    out.push_back({s_End, physics ? 1 : 4});
}

bool AnimationPlayableOutput::SetSourcePlayable(Playable* node)
{
    if (m_Target != nullptr)
        m_Target->RemoveBoundOutput(*this);
    const bool set = PlayableOutput::SetSourcePlayable(node);
    // Runs even if the base returned false, because the output has already left its target and has
    // to join it again.
    Rebind();
    return set;
}

void AnimationPlayableOutput::OnObjectDestroyed(Object* object)
{
    // SetTarget makes the output leave the target while the pointer is still held; with null
    // stored, Rebind then joins nothing.
    if (m_Target != nullptr && object != nullptr && m_Target->GetTargetObject() == object)
        SetTarget(nullptr);
}

void AnimationPlayableOutput::SetSourcePort(int32_t port)
{
    if (m_Target != nullptr)
        m_Target->RemoveBoundOutput(*this);
    PlayableOutput::SetSourcePort(port);
    Rebind();
}

void AnimationPlayableOutput::OnSourceChanged()
{
    ResolveSource();
    if (m_Target != nullptr)
        m_Target->OnBoundOutputChanged(*this);
}

void AnimationPlayableOutput::SetTarget(IAnimationOutputTarget* target)
{
    if (m_Target != nullptr)
        m_Target->RemoveBoundOutput(*this);
    m_Target = target;
    Rebind();
}

void AnimationPlayableOutput::Rebind()
{
    ResolveSource();
    if (m_Target != nullptr)
        m_Target->AddBoundOutput(*this);
}

void AnimationPlayableOutput::ResolveSource()
{
    m_ResolvedSource = nullptr;
    Playable* source = GetSourcePlayableUnchecked();
    if (source == nullptr)
        return;
    if (!source->IsPassThrough())
    {
        m_ResolvedSource = dynamic_cast<AnimationPlayable*>(source);
        return;
    }
    // A negative source port is read as port 0.
    int32_t port = std::max(GetSourcePort(), 0);
    Playable* current = source;
    for (;;)
    {
        if (port >= current->GetInputCount())
            return;
        const PlayableInputPort& input = current->GetInput(port);
        if (input.source == nullptr)
            return;
        if (!input.source->IsPassThrough())
        {
            m_ResolvedSource = dynamic_cast<AnimationPlayable*>(input.source);
            return;
        }
        // The output port by which a pass-through playable is reached is also the input port
        // followed inside it: a link from output 1 of another pass-through playable means its
        // input 1 is read next.
        port = input.sourceOutputPort;
        current = input.source;
    }
}
