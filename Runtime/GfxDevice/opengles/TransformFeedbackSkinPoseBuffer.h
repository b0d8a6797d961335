#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/GPUSkinPoseBuffer.h"
#include "Runtime/GfxDevice/opengles/TFMethod.h"

// The bone matrices of one skinned renderer and the method that feeds them to the skinning shader.
class TransformFeedbackSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    TransformFeedbackSkinPoseBuffer() = default;
    ~TransformFeedbackSkinPoseBuffer() override;

    // Rounded up to a multiple of 8.
    uint32_t GetBoneCount() const { return m_BoneCount; }
    TFMethod* GetMethod() const { return m_Method; }
    void SetBoneCount(uint32_t count) { m_BoneCount = count; }
    void SetMethod(TFMethod* method);

private:
    uint32_t m_BoneCount = 0;
    TFMethod* m_Method = nullptr;
};
