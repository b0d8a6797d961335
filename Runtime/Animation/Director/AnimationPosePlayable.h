#pragma once
#include "Runtime/Animation/Director/AnimationPlayable.h"

// Replays a pose captured in an earlier frame: the frozen result of an interrupted transition, or
// the hold of a state that has no clip and does not write defaults.
class AnimationPosePlayable : public AnimationPlayable
{
public:
    AnimationPosePlayable();
    ~AnimationPosePlayable() override;

    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output) override;
    void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                      EvaluationOutput& output) override;
    void CaptureOutput(const EvaluationConstant& constant, const EvaluationBuffer* previous) override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void FreeMemory() override;
    // Its human pose, copied under the body mask, does not count: a generic pass has none.
    bool WritesFreshOutput() const override { return true; }

    bool GetCaptureRequested() const { return m_CaptureRequested != 0; }
    void SetCaptureRequested(bool on) { m_CaptureRequested = on ? 1 : 0; }
    bool GetUseDefaults() const { return m_UseDefaults != 0; }
    void SetUseDefaults(bool on) { m_UseDefaults = on ? 1 : 0; }
    bool GetFootIK() const { return m_FootIK != 0; }
    void SetFootIK(bool on) { m_FootIK = on ? 1 : 0; }
    const EvaluationBuffer* GetOwnBuffer() const { return m_OwnBuffer; }

private:
    EvaluationBuffer* m_OwnBuffer = nullptr;
    uint8_t m_CaptureRequested = 0;
    uint8_t m_UseDefaults = 0;
    uint8_t m_FootIK = 0;
};
