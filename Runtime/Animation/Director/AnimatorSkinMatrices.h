#pragma once
// The skin matrices of a skinned mesh from its animator's global skeleton pose: one column-major
// 4x4 float matrix per bone, in world space or relative to the root bone.
#include <cstdint>
#include "Runtime/Animation/animcore/AnimcoreMath.h"

class Matrix4x4f;

struct SkinMatrixInput
{
    // The skeleton's global pose; null when the animator has none.
    const animcore::xform* globalPose = nullptr;
    uint32_t poseCount = 0;
    const int32_t* boneIndices = nullptr; // per bone, its node in the pose
    int32_t rootBoneIndex = -1;
    const Matrix4x4f* bindPoses = nullptr; // per bone, or null
    bool worldSpace = false;
    uint32_t boneCount = 0;
};

// Fills boneCount matrices. Output that is not 16-byte aligned is logged and still written.
void ComputeSkinMatrices(const SkinMatrixInput& input, float* matrices);
