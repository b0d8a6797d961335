#pragma once
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/animcore/ClipRootMotion.h"
#include "Runtime/Animation/animcore/ClipSampling.h"

namespace animcore
{
struct ClipMuscleConstant;
struct SkeletonPose;
}

// Samples one clip at the playable's time into values, root motion and (for humanoid avatars) the
// human pose. Inside an Animator the state machine sets its clip and state fields every frame.
class AnimationClipPlayable : public AnimationPlayable
{
public:
    // The evaluation memory: samples at the current and previous time and the root-motion state.
    class Memory
    {
    public:
        Memory() = default;
        virtual ~Memory() = default;
    };

    AnimationClipPlayable();
    ~AnimationClipPlayable() override;

    void SetTime(double seconds) override;
    Object* GetAssetObject() const override;
    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    void UpdateTime(double delta) override;
    void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output) override;
    void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                      EvaluationOutput& output) override;
    void CollectAnimationClips(std::vector<AnimationClip*>& clips) override;
    void CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight) override;
    void CollectClipPlayables(std::vector<AnimationClipPlayable*>& clips) override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void FreeMemory() override;
    bool WritesFreshOutput() const override { return true; }
    void SetLastWeight(float weight) override { m_LastWeight = weight; }

    void SetClip(AnimationClip* clip);
    AnimationClip* GetClip() const { return m_Clip; }
    animcore::ClipMotionInput BuildMotionInput(const EvaluationInput& input) const;
    // The clip's length, 0 without a clip.
    float GetClipLength() const;

    // Written by the blend-tree operations for the state that drives this playable.
    AnimatorStateInfo stateInfo;
    float speed = 1.0f;
    uint8_t mirror = 0;
    float cycleOffset = 0.0f;
    uint8_t noDefaults = 1;
    uint8_t footIK = 1;
    uint8_t removeStartOffset = 0;
    uint8_t ikPass = 0;
    float previousParameterTime = -1.0f;
    float parameterTime = -1.0f;
    // {end point (normalised), blend duration, duration in seconds} of the driving state, or null.
    const float* stateTiming = nullptr;

    double GetFrameStartTime() const { return m_FrameStartTime; }
    void SetFrameStartTime(double time) { m_FrameStartTime = time; }
    float GetLastWeight() const { return m_LastWeight; }
    const animcore::ClipMuscleConstant* GetMuscleConstant() const { return m_MuscleConstant; }
    bool HasRootCurves() const { return m_HasRootCurves != 0; }
    bool HasHumanCurves() const { return m_HasHumanCurves != 0; }
    bool AnimatesRootValues() const { return m_AnimatesRootValues != 0; }

private:
    // The sampled values: the output's, or with `keep` false possibly a copy kept for the thread's
    // batch, valid until the thread's next sample, which leaves the output as it was.
    const float* SampleAt(float normalizedTime, animcore::ClipMemory& memory, animcore::ClipOutput& output,
                          float* cycleTime, bool keep) const;
    // The root-motion pass; its values are kept in the clip's own output only with `keep`, for a
    // pose pass that reads them later.
    const float* RootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output, bool keep);
    void WriteDefaultsWithoutClip(const EvaluationConstant& constant, const EvaluationInput& input,
                                  EvaluationBuffer& buffer, bool pose) const;

    Memory m_Memory;
    const animcore::ClipMuscleConstant* m_MuscleConstant = nullptr;
    const animcore::ClipBindings* m_ClipBindings = nullptr;
    animcore::ClipMemory* m_ClipInputA = nullptr;
    animcore::ClipOutput* m_ClipValuesA = nullptr;
    animcore::ClipMotionState* m_ClipMemory = nullptr;
    animcore::ClipMemory* m_ClipInputB = nullptr;
    animcore::ClipOutput* m_ClipValuesB = nullptr;
    uint32_t m_CurveCount = 0;
    float m_CycleTime = 0.0f;
    // Read with the pointers above every pass: kept on their cache line.
    uint8_t m_RootPassDone = 0;
    uint8_t m_HasHumanCurves = 0;
    uint8_t m_HasRootCurves = 0;
    uint8_t m_AnimatesRootValues = 0;
    double m_FrameStartTime = 0.0;
    float m_LastWeight = 0.0f;
    AnimationClip* m_Clip = nullptr;
};

// State timing record layout used by CollectWeightedClips.
enum StateTimingField
{
    kStateTimingEnd = 0,
    kStateTimingBlendDuration = 1,
    kStateTimingInSeconds = 2
};
