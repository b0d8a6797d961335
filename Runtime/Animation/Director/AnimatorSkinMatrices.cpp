/*
 * Turns an animator's global pose into one matrix per bone for skinning. Each bone's node
 * transform becomes a matrix which, outside world space, is put between the inverse of the root
 * bone and the bone's bind pose. The output is filled even when the pose or a bone's node is
 * absent: identity takes the place of what can't be computed.
 */
#include "Runtime/Animation/Director/AnimatorSkinMatrices.h"
#include <cstring>
#include "Runtime/Logging/LogAssert.h"
#include "Runtime/Math/Matrix4x4.h"

using namespace animcore;

namespace
{
// Column-major, as the renderer reads them.
void XformToMatrix(const xform& x, float m[16])
{
    // The quaternion is taken as unit length, and each rotation column is scaled by its own axis.
    // With q = (0, 0, 0.7071, 0.7071) and a scale of 2 on x, the first column comes out as (0, 2,
    // 0): x turned onto y and doubled.
    const float qx = x.q.x, qy = x.q.y, qz = x.q.z, qw = x.q.w;
    const float r[9] = {1.0f - 2.0f * (qy * qy + qz * qz), 2.0f * (qx * qy + qz * qw), 2.0f * (qx * qz - qy * qw),
                        2.0f * (qx * qy - qz * qw), 1.0f - 2.0f * (qx * qx + qz * qz), 2.0f * (qy * qz + qx * qw),
                        2.0f * (qx * qz + qy * qw), 2.0f * (qy * qz - qx * qw), 1.0f - 2.0f * (qx * qx + qy * qy)};
    const float s[3] = {x.s.x, x.s.y, x.s.z};
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            m[4 * column + row] = r[3 * column + row] * s[column];
        m[4 * column + 3] = 0.0f;
    }
    m[12] = x.t.x;
    m[13] = x.t.y;
    m[14] = x.t.z;
    m[15] = 1.0f;
}

void Multiply(const float a[16], const float b[16], float out[16])
{
    // Summed into a local array because callers pass the same matrix as operand and output.
    float result[16];
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + row] * b[4 * column + k];
            result[4 * column + row] = sum;
        }
    std::memcpy(out, result, sizeof(result));
}

void Identity(float m[16])
{
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::memcpy(m, kIdentity, sizeof(kIdentity));
}

// Byte copies: the caller's array may be misaligned.
void Store(float* matrices, uint32_t bone, const float m[16])
{
    std::memcpy(reinterpret_cast<unsigned char*>(matrices) + static_cast<size_t>(bone) * 16 * sizeof(float), m,
                16 * sizeof(float));
}
} // namespace

void ComputeSkinMatrices(const SkinMatrixInput& input, float* matrices)
{
    if (matrices == nullptr)
        return;
    if ((reinterpret_cast<uintptr_t>(matrices) & 15u) != 0)
        ErrorString("Skin matrices must be 16-byte aligned");
    float m[16];
    if (input.globalPose == nullptr)
    {
        ErrorString("no animated pose. thread failure.");
        Identity(m);
        for (uint32_t bone = 0; bone < input.boneCount; ++bone)
            Store(matrices, bone, m);
        return;
    }
    // Inverse of the root bone's rotation and position (its scale stays in the bones).
    float rootInverse[16];
    Identity(rootInverse);
    // In world space, or with a root index outside the pose, rootInverse stays identity.
    if (!input.worldSpace && input.rootBoneIndex >= 0 && static_cast<uint32_t>(input.rootBoneIndex) < input.poseCount)
    {
        xform root = input.globalPose[input.rootBoneIndex];
        root.s = float3(1.0f, 1.0f, 1.0f);
        xform inverse;
        inverse.q = QuatConj(root.q);
        // Undoing p = q * v + t gives v = q⁻¹ * p - q⁻¹ * t. An unrotated root at (0, 2, 0) yields
        // (0, -2, 0), so a bone at (0, 3, 0) lands at (0, 1, 0).
        inverse.t = -QuatMulVec(inverse.q, root.t);
        inverse.s = root.s;
        XformToMatrix(inverse, rootInverse);
    }
    for (uint32_t bone = 0; bone < input.boneCount; ++bone)
    {
        const int32_t node = input.boneIndices != nullptr ? input.boneIndices[bone] : -1;
        if (node < 0 || static_cast<uint32_t>(node) >= input.poseCount)
        {
            // A bone the skeleton does not have stays where its mesh put it.
            Identity(m);
            Store(matrices, bone, m);
            continue;
        }
        XformToMatrix(input.globalPose[node], m);
        if (!input.worldSpace)
        {
            // The products build root inverse * bone * bind pose, so a vertex meets the bind pose
            // first.
            Multiply(rootInverse, m, m);
            if (input.bindPoses != nullptr)
                Multiply(m, input.bindPoses[bone].GetPtr(), m);
        }
        // The bottom row is set to exactly (0, 0, 0, 1), whatever the bind pose or rounding left
        // there.
        m[3] = m[7] = m[11] = 0.0f;
        m[15] = 1.0f;
        Store(matrices, bone, m);
    }
}
