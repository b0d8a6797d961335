/*
 * Checks in a single pass what index-based walks over the nodes rely on; Skeleton::Transfer
 * empties a skeleton that fails it after reading.
 */
#include "Runtime/Animation/animcore/Skeleton.h"

namespace animcore
{
bool IsSkeletonWellFormed(const Skeleton& skeleton)
{
    if (skeleton.m_Count == 0)
        return true;
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    if (nodes == nullptr || skeleton.m_ID.IsNull() || (skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull()))
        return false;
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const int32_t parent = nodes[i].m_ParentId;
        // For node 3, parents 0 to 2 pass, while 3 or -1 fails.
        if (i == 0 ? parent != -1 : (parent < 0 || static_cast<uint32_t>(parent) >= i))
            return false;
        const int32_t axes = nodes[i].m_AxesId;
        if (axes != -1 && (axes < 0 || static_cast<uint32_t>(axes) >= skeleton.m_AxesCount))
            return false;
    }
    return true;
}
} // namespace animcore
