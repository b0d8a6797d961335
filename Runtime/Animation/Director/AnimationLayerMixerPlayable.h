#pragma once
#include "Runtime/Animation/Director/AnimationPlayable.h"
#include "Runtime/Animation/animcore/SkeletonMask.h"
#include "Runtime/Utilities/DynamicArray.h"

// Stacks its inputs as layers, each blended over the layers below by its weight, overriding or
// adding, restricted by a body mask and a transform mask. Each layer's result stays in its buffer
// for the next frame's capture.
class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    struct LayerInfo
    {
        animcore::SkeletonMask* transformMask;
        animcore::HumanPoseMask bodyMask;
        float weight;
        uint8_t additive;
    };

    AnimationLayerMixerPlayable();
    ~AnimationLayerMixerPlayable() override;

    void SetInputCount(int32_t count, ScriptingExceptionPtr* exception = nullptr) override;
    void SetInputWeight(int32_t port, float weight) override;
    ScriptingClassPtr GetScriptingClass() const override;
    bool IsOfType(ScriptingClassPtr klass) const override;
    void Destroy() override;
    bool ConnectInput(Playable* source, int32_t inputPort, int32_t sourceOutputPort) override;
    void EvaluateRootMotion(const EvaluationConstant& constant, const EvaluationInput& input,
                            EvaluationOutput& output) override;
    void EvaluatePose(const EvaluationConstant& constant, const EvaluationInput& input,
                      EvaluationOutput& output) override;
    void CollectWeightedClips(std::vector<ClipEventSpan>& spans, float weight) override;
    void AllocateMemory(const EvaluationConstant& constant) override;
    void FreeMemory() override;

    void SyncLayerInfos();
    void SetLayerWeight(int32_t index, float weight);
    void SetLayerAdditive(int32_t index, bool additive);
    // The transform mask is copied; null clears it.
    void SetLayerMask(int32_t index, const animcore::HumanPoseMask& bodyMask,
                      const animcore::SkeletonMask* transformMask);
    LayerInfo* GetLayerInfo(int32_t index);
    const LayerInfo* GetLayerInfo(int32_t index) const;
    int32_t GetLayerCount() const { return static_cast<int32_t>(m_LayerInfos.size()); }
    const EvaluationBuffer* GetLayerBuffer(int32_t index) const;
    bool IsRootEnabled(int32_t index) const;

private:
    void Walk(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output, bool pose);
    void SaveSingleLayer(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                         bool pose);
    void BlendLayer(const EvaluationConstant& constant, const EvaluationInput& input, EvaluationOutput& output,
                    const EvaluationOutput& layer, int32_t index, float weight, bool pose);
    void FreeTransformMasks();
    void DestroyLayerBuffers();

    dynamic_array<EvaluationBuffer*> m_LayerBuffers;
    animcore::ValueArrayMask** m_LayerValueMasks = nullptr;
    int32_t m_Count = 0;
    // The first layer's buffer and mask as allocated: a single layer reads them every pass, and the
    // arrays that hold them are lines of their own.
    EvaluationBuffer* m_FirstLayerBuffer = nullptr;
    animcore::ValueArrayMask* m_FirstLayerMask = nullptr;
    uint8_t* m_RootEnabled = nullptr;
    animcore::ValueArray* m_LowerLayerValues = nullptr;
    dynamic_array<LayerInfo> m_LayerInfos;
};
