#include "Runtime/Animation/animcore/SkeletonPose.h"
#include <cstring>
#include <new>

namespace animcore
{
namespace
{
template <class Pose, class Entry>
Pose* CreatePose(uint32_t count, const Entry& identity, memory::RuntimeBaseAllocator& allocator)
{
    void* header = allocator.Allocate(16, 8);
    if (header == nullptr)
        return nullptr;
    static_assert(sizeof(Pose) <= 16, "the header is 16 bytes");
    Pose* pose = new (header) Pose();
    pose->m_Count = 0;
    if (count == 0)
        return pose;
    Entry* entries = static_cast<Entry*>(allocator.Allocate(static_cast<size_t>(count) * sizeof(Entry), 16));
    if (entries == nullptr)
    {
        allocator.Deallocate(header);
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
        new (entries + i) Entry(identity);
    pose->m_X.Set(entries);
    pose->m_Count = count;
    return pose;
}

template <class Pose> void DestroyPose(Pose* pose, memory::RuntimeBaseAllocator& allocator)
{
    if (pose == nullptr)
        return;
    if (!pose->m_X.IsNull())
        allocator.Deallocate(pose->m_X.Get());
    allocator.Deallocate(pose);
}

AffineX AffineIdentity()
{
    AffineX m;
    m.c[0] = float4(1.0f, 0.0f, 0.0f, 0.0f);
    m.c[1] = float4(0.0f, 1.0f, 0.0f, 0.0f);
    m.c[2] = float4(0.0f, 0.0f, 1.0f, 0.0f);
    m.c[3] = float4(0.0f, 0.0f, 0.0f, 0.0f);
    return m;
}

inline int32_t Parent(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node[node].m_ParentId;
}

// +1 or -1 by the sign bit, so -0 counts as negative.
inline float SignOf(float v)
{
    return std::signbit(v) ? -1.0f : 1.0f;
}
} // namespace

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::RuntimeBaseAllocator& allocator)
{
    return CreatePose<SkeletonPose>(skeleton.m_Count, XformIdentity(), allocator);
}

void DestroySkeletonPose(SkeletonPose* pose, memory::RuntimeBaseAllocator& allocator)
{
    DestroyPose(pose, allocator);
}

AffinePose* CreateAffinePose(const Skeleton& skeleton, memory::RuntimeBaseAllocator& allocator)
{
    return CreatePose<AffinePose>(skeleton.m_Count, AffineIdentity(), allocator);
}

void DestroyAffinePose(AffinePose* pose, memory::RuntimeBaseAllocator& allocator)
{
    DestroyPose(pose, allocator);
}

void SkeletonPoseCopy(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

void SkeletonPoseToAffine(const SkeletonPose& source, AffinePose& destination)
{
    const uint32_t count = source.m_Count < destination.m_Count ? source.m_Count : destination.m_Count;
    for (uint32_t i = 0; i < count; ++i)
    {
        const xform& x = source.m_X[i];
        const float4& q = x.q;
        const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
        const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
        const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
        AffineX& m = destination.m_X[i];
        m.c[0] = float4(1.0f - 2.0f * (yy + zz), 2.0f * (xy + wz), 2.0f * (xz - wy), 0.0f) * x.s.x;
        m.c[1] = float4(2.0f * (xy - wz), 1.0f - 2.0f * (xx + zz), 2.0f * (yz + wx), 0.0f) * x.s.y;
        m.c[2] = float4(2.0f * (xz + wy), 2.0f * (yz - wx), 1.0f - 2.0f * (xx + yy), 0.0f) * x.s.z;
        m.c[3] = ToFloat4(x.t);
    }
}

void SkeletonPoseCopyIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* map)
{
    for (uint32_t i = 0; i < count; ++i)
        if (map[i] != -1)
            destination.m_X[map[i]] = source.m_X[i];
}

void SkeletonPoseLocalToGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    if (skeleton.m_Count == 0)
        return;
    // Raw pointers: each offset-pointer access recomputes its address.
    const SkeletonNode* nodes = skeleton.m_Node.Get();
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    g[0] = l[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        g[i] = XformMul(g[nodes[i].m_ParentId], l[i]);
}

void AffinePoseLocalToGlobal(const Skeleton& skeleton, const AffinePose& local, AffinePose& global)
{
    if (skeleton.m_Count == 0)
        return;
    global.m_X[0] = local.m_X[0];
    for (uint32_t i = 1; i < skeleton.m_Count; ++i)
    {
        const AffineX& p = global.m_X[Parent(skeleton, static_cast<int32_t>(i))];
        const AffineX& l = local.m_X[i];
        AffineX r;
        for (int k = 0; k < 3; ++k)
            r.c[k] = p.c[0] * l.c[k].x + p.c[1] * l.c[k].y + p.c[2] * l.c[k].z;
        r.c[3] = p.c[3] + (p.c[0] * l.c[3].x + p.c[1] * l.c[3].y + p.c[2] * l.c[3].z);
        global.m_X[i] = r;
    }
}

void SkeletonPoseGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                             int32_t stop)
{
    const int32_t parent = Parent(skeleton, node);
    if (parent == -1)
    {
        global.m_X[node] = local.m_X[node];
        return;
    }
    if (node != stop)
        SkeletonPoseGlobalChain(skeleton, local, global, parent, stop);
    global.m_X[node] = XformMul(global.m_X[parent], local.m_X[node]);
}

void SkeletonPoseLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                            int32_t stop)
{
    for (int32_t a = node;;)
    {
        const int32_t parent = Parent(skeleton, a);
        if (parent == -1)
        {
            local.m_X[a] = global.m_X[a];
            return;
        }
        local.m_X[a] = XformInvMul(global.m_X[parent], global.m_X[a]);
        if (a == stop)
            return;
        a = parent;
    }
}

void SkeletonPoseGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                     int32_t node, int32_t stop)
{
    const int32_t parent = Parent(skeleton, node);
    if (parent == -1)
    {
        global.m_X[node].q = local.m_X[node].q;
        return;
    }
    if (node != stop)
        SkeletonPoseGlobalRotationChain(skeleton, local, global, parent, stop);
    global.m_X[node].q = Normalize4(QuatMul(global.m_X[parent].q, local.m_X[node].q));
}

void SkeletonPoseLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                    int32_t node, int32_t stop)
{
    for (int32_t a = node;;)
    {
        const int32_t parent = Parent(skeleton, a);
        if (parent == -1)
        {
            local.m_X[a].q = global.m_X[a].q;
            return;
        }
        local.m_X[a].q = Normalize4(QuatMul(QuatConj(global.m_X[parent].q), global.m_X[a].q));
        if (a == stop)
            return;
        a = parent;
    }
}

float4 SkeletonGlobalRotationSigned(const Skeleton& skeleton, const SkeletonPose& local, int32_t node)
{
    float4 r = local.m_X[node].q;
    for (int32_t p = Parent(skeleton, node); p != -1; p = Parent(skeleton, p))
    {
        const float3& s = local.m_X[p].s;
        const float sx = SignOf(s.x), sy = SignOf(s.y), sz = SignOf(s.z);
        if (sy * sz < 0.0f)
            r.x = -r.x;
        if (sx * sz < 0.0f)
            r.y = -r.y;
        if (sx * sy < 0.0f)
            r.z = -r.z;
        r = QuatMul(local.m_X[p].q, r);
    }
    return r;
}

int32_t SkeletonFindNode(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        if (skeleton.m_ID[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

void SkeletonBuildIndexMap(int32_t* output, const Skeleton& source, const Skeleton& destination)
{
    for (uint32_t i = 0; i < source.m_Count; ++i)
        output[i] = SkeletonFindNode(destination, source.m_ID[i]);
}

void InvertIndexMap(int32_t* output, const int32_t* map, const Skeleton& source, const Skeleton& destination)
{
    for (uint32_t i = 0; i < destination.m_Count; ++i)
        output[i] = -1;
    for (uint32_t i = 0; i < source.m_Count; ++i)
        if (map[i] != -1)
            output[map[i]] = static_cast<int32_t>(i);
}

SkeletonMask* CreateSkeletonMaskCopy(uint32_t count, const SkeletonMaskElement* elements,
                                     memory::RuntimeBaseAllocator& allocator)
{
    void* header = allocator.Allocate(16, 8);
    if (header == nullptr)
        return nullptr;
    SkeletonMask* mask = new (header) SkeletonMask();
    if (count == 0)
        return mask;
    void* storage = allocator.Allocate(static_cast<size_t>(count) * sizeof(SkeletonMaskElement), 4);
    if (storage == nullptr)
    {
        allocator.Deallocate(header);
        return nullptr;
    }
    std::memset(storage, 0, static_cast<size_t>(count) * sizeof(SkeletonMaskElement));
    std::memcpy(storage, elements, static_cast<size_t>(count) * sizeof(SkeletonMaskElement));
    mask->m_Data.Set(static_cast<SkeletonMaskElement*>(storage));
    mask->m_Count = count;
    return mask;
}

void DestroySkeletonMask(SkeletonMask* mask, memory::RuntimeBaseAllocator& allocator)
{
    if (mask == nullptr)
        return;
    if (!mask->m_Data.IsNull())
        allocator.Deallocate(mask->m_Data.Get());
    allocator.Deallocate(mask);
}
} // namespace animcore
