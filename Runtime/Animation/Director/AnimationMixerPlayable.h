#pragma once
#include <atomic>
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Utilities/DynamicArray.h"

// Blends any number of inputs by their port weights. A single input of weight exactly 1 is
// evaluated straight into the caller's output, with no accumulation.
class AnimationMixerPlayable : public AnimationPlayable
{
public:
    AnimationMixerPlayable();
    ~AnimationMixerPlayable() override;

    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    bool ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort) override;
    void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output) override;
    void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                      EvaluationOutput& output) override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void FreeMemory() override;
    bool WritesFreshOutput() const override;

private:
    void Mix(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output, bool pose);
    void MixInto(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                 bool pose, AnimationPlayable* const* inputs, const float* weights, size_t count,
                 const MixWorkspace& workspace);
    static void RootNone(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output);
    static void RootBegin(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output);
    static void RootAccumulate(const EvaluationConstant& constant, const EvaluationInput& input,
                               EvaluationOutput& output, const EvaluationOutput& child, float weight,
                               animcore::ValueArrayWeight& sums);
    static void RootEnd(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                        float weightSum, animcore::ValueArrayWeight& sums);
    static void PoseNone(EvaluationOutput& output);
    static void PoseBegin(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                          animcore::ValueArrayMask& savedMask);
    static void PoseAccumulate(const EvaluationConstant& constant, EvaluationOutput& output,
                               const EvaluationOutput& child, float weight, animcore::ValueArrayWeight& sums);
    static void PoseEnd(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                        float weightSum, animcore::ValueArrayWeight& sums, const animcore::ValueArrayMask& savedMask);

    // Used when the thread's shared workspace cannot serve: a humanoid's poses, or an input that
    // reads what the buffer held before, keep this mixer's own results from frame to frame.
    MixWorkspace m_Own;
    // The topology generation (plus one) the answer of WritesFreshOutput was found at, shifted up
    // by one bit that holds the answer; 0 before the first. Atomic since a node feeding two
    // animators is evaluated from two workers.
    mutable std::atomic<uint64_t> m_FreshGeneration{0};
    dynamic_array<float> m_ActiveWeights;
    dynamic_array<AnimationPlayable*> m_ActiveInputs;
};

// The managed class of an animation playable, looked up in the Animation module.
ScriptingClassPtr FindAnimationScriptingClass(const char* name);
