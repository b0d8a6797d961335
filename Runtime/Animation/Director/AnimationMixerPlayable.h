#pragma once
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

private:
    void Mix(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output, bool pose);
    void RootNone(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output);
    void RootBegin(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output);
    void RootAccumulate(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                        const EvaluationOutput& child, float weight);
    void RootEnd(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                 float weightSum);
    void PoseNone(EvaluationOutput& output);
    void PoseBegin(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output);
    void PoseAccumulate(const EvaluationConstant& constant, EvaluationOutput& output, const EvaluationOutput& child,
                        float weight);
    void PoseEnd(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                 float weightSum);

    animcore::ValueArrayWeight* m_WeightAccumulator = nullptr;
    animcore::ValueArrayMask* m_SavedMask = nullptr;
    EvaluationBuffer* m_OwnBuffer = nullptr;
    dynamic_array<float> m_ActiveWeights;
    dynamic_array<AnimationPlayable*> m_ActiveInputs;
};

// The managed class of an animation playable, looked up in the Animation module.
ScriptingClassPtr FindAnimationScriptingClass(const char* name);
