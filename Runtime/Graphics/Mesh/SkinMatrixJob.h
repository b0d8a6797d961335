#pragma once
// What a skinned mesh renderer without bone transforms hands to the animation module's skin-matrix
// hook: the nodes of its animator's skeleton to skin, the bind poses, and where the matrices go.
#include <cstdint>

class Animator;
class SharedMeshData;
struct TransformHierarchy;

struct SkinMatrixJob
{
    Animator* animator;
    const uint16_t* boneIndices; // per bone, its node in the animator's skeleton
    int32_t rootBoneIndex;
    int32_t boneCount;
    SharedMeshData* sharedMeshData; // its bind poses; a counted reference, or null
    int32_t worldSpace;
    // The animator's transform.
    TransformHierarchy* hierarchy;
    uint32_t transformIndex;
    // Set: the job drops the mesh data's reference and frees this record (kMemTempJobAlloc).
    int32_t release;
    float* matrices; // boneCount column-major 4x4 matrices, 16-byte aligned
};
