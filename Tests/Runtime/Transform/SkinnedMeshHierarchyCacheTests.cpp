/*
 * Tests the skin matrix cache along its three sources of bone matrices: a cached flat hierarchy,
 * the renderer's own bone references, and a callback for skeletons that have neither. The helpers
 * build a cache entry and a live transform chain from the same local values, so the cached result
 * can be compared with the transforms. Bitwise comparisons pin down the order of multiplication,
 * while tolerant ones compare paths that round differently. The remaining tests cover capacity
 * limits, failing input, and how entries sharing a root are linked, removed and tied to change
 * interest.
 */
#include <cstring>
#include <vector>
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Transform/SkinnedMeshHierarchyCache.h"
#include "Tests/Runtime/Transform/TransformTestFixture.h"

namespace
{
struct CachedTRS
{
    Vector3f t;
    Quaternionf q;
    Vector3f s;
};

// A chain 0 <- 1 <- 2 ...: each transform's parent is the one before it.
SkinnedMeshHierarchyEntry* NewChainEntry(int32_t key, const std::vector<CachedTRS>& locals, uint32_t boneCapacity)
{
    // The entry is heap allocated. A test that keeps it frees it with VZ_DELETE and the same
    // label; tests that pass it to AddEntry do not delete it themselves.
    SkinnedMeshHierarchyEntry* entry = VZ_NEW(SkinnedMeshHierarchyEntry, kMemDefault)();
    entry->key = key;
    entry->valid = 1;
    entry->transformCount = static_cast<uint32_t>(locals.size());
    entry->boneCapacity = boneCapacity;
    for (size_t i = 0; i < locals.size(); ++i)
    {
        const CachedTRS& l = locals[i];
        // Twelve floats per transform: position in 0 to 2, rotation in 4 to 7, scale in 8 to 10,
        // with 3 and 11 as zero padding.
        const float row[12] = {l.t.x, l.t.y, l.t.z, 0, l.q.x, l.q.y, l.q.z, l.q.w, l.s.x, l.s.y, l.s.z, 0};
        // The offset is taken before the row is appended and counts floats, not bytes or rows:
        // transform 2 starts at 24.
        entry->transformOffsets.push_back(static_cast<uint32_t>(entry->transformData.size()));
        for (float f : row)
            entry->transformData.push_back(f);
        // Transform 0 gets parent -1, which marks the root. A parent stands before its child in
        // the arrays.
        entry->parentIndices.push_back(static_cast<int32_t>(i) - 1);
    }
    // Bone k maps to transform k + 1, since transform 0 is the root and not a bone. The index is
    // clamped to the last transform: with 4 transforms, bones 0, 1 and 2 map to 1, 2 and 3, and a
    // fourth bone would map to 3 again.
    for (uint32_t k = 0; k < boneCapacity; ++k)
        entry->boneToTransform.push_back(static_cast<int32_t>(k + 1 < locals.size() ? k + 1 : locals.size() - 1));
    return entry;
}

// Stricter than comparing floats: 0 and -0 count as different. A match therefore suggests the same
// operations in the same order, not merely a close result.
bool SameBits(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return std::memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

::testing::AssertionResult MatrixNear(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
    {
        if (!Near(a.m_Data[i], b.m_Data[i], epsilon))
            return ::testing::AssertionFailure() << "element " << i << ": " << a.m_Data[i] << " vs " << b.m_Data[i];
    }
    return ::testing::AssertionSuccess();
}

// Computes a * b with the library kernel. The operand order matters, and using the same kernel is
// what makes bitwise comparison with the cache's results possible.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4Ref(&a, &b, &out);
    return out;
}

// Row 0 is the identity and stands for the root, so the bones use rows 1 to 3. The rows mix
// non-uniform scale, a half-valued unit quaternion, a 90 degree turn about Y and a mirrored Y
// axis, which makes a wrong multiplication order visible.
const CachedTRS kChain[] = {
    {Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)},
    {Vector3f(0.5f, 1.25f, -2), Quaternionf(0.1825742f, 0.3651484f, 0.5477226f, 0.7302967f), Vector3f(1.5f, 1, 0.75f)},
    {Vector3f(-1, 0.25f, 3), Quaternionf(-0.5f, 0.5f, 0.5f, 0.5f), Vector3f(2, 2, 2)},
    {Vector3f(0, 2, 0), Quaternionf(0, 0.7071068f, 0, 0.7071068f), Vector3f(1, -1, 1)},
};

// Gives the bones different matrices, so mixing up two bones changes the result. For k = 0, 1, 2
// the X translation is -0.5, -1, -1.5 and the X scale is 1, 1.125, 1.25. Element 6 adds a shear.
// These values are exact in binary.
void FillBindPoses(Matrix4x4f* bindPoses, uint32_t count)
{
    for (uint32_t k = 0; k < count; ++k)
    {
        bindPoses[k].SetIdentity();
        bindPoses[k].m_Data[12] = -0.5f * static_cast<float>(k + 1);
        bindPoses[k].m_Data[0] = 1.0f + 0.125f * static_cast<float>(k);
        bindPoses[k].m_Data[6] = 0.25f;
    }
}

void BoneMatrixCallbackForTest(SkinnedMeshBoneMatrixRequest* request, Matrix4x4f* out, uint32_t count);

struct CallbackRecord
{
    int calls = 0;
    uint32_t meshBoneCount = 0;
    uint32_t count = 0;
    Transform* transform = nullptr;
};
// The callback is a plain function pointer and cannot carry state, so its record lives at file
// scope and has to be reset by the test that reads it.
CallbackRecord s_Callback;

void BoneMatrixCallbackForTest(SkinnedMeshBoneMatrixRequest* request, Matrix4x4f* out, uint32_t count)
{
    ++s_Callback.calls;
    s_Callback.meshBoneCount = request->meshBoneCount;
    s_Callback.transform = request->transform;
    s_Callback.count = count;
    // Identity bones make the expected skin matrix simply base times bind pose.
    for (uint32_t k = 0; k < count; ++k)
        out[k].SetIdentity();
    // The callback owns the request and frees it here, so the fields needed later are copied out
    // above. The label has to match the one the request was allocated with.
    VZ_DELETE(request, kMemTempJobAlloc);
}

class SkinnedMeshHierarchyCacheTest : public TransformTest
{
protected:
    void SetUp() override
    {
        TransformTest::SetUp();
        m_RootSystem = Dispatch().RegisterSystem("SkinRoot", kTransformChangeWorldT);
        m_RendererSystem = Dispatch().RegisterSystem("SkinRenderer", kTransformChangeWorldT);
        // The cache needs both handles before entries are added, because adding an entry sets
        // interest for these systems on the root and on the renderer's transform.
        m_Cache.SetChangeSystems(m_RootSystem, m_RendererSystem);
    }
    void TearDown() override
    {
        // The callback is static and outlives the fixture's cache. Left in place, it would answer
        // for renderers in later tests that expect no callback.
        SkinnedMeshHierarchyCache::SetBoneMatrixCallback(nullptr);
        Dispatch().UnregisterSystem(m_RootSystem);
        Dispatch().UnregisterSystem(m_RendererSystem);
        TransformTest::TearDown();
    }

    // root -> bone 0 -> bone 1 -> bone 2, with the local values of kChain.
    Transform& BuildChain(std::vector<Transform*>& bones)
    {
        Transform& root = NewTransform();
        Transform* parent = &root;
        // Starts at 1 because row 0 describes the root, which keeps the values NewTransform gave
        // it. Bone k therefore holds row k + 1.
        for (int i = 1; i < 4; ++i)
        {
            Transform& child = NewChild(*parent);
            child.m_LocalPosition = kChain[i].t;
            child.m_LocalRotation = kChain[i].q;
            child.m_LocalScale = kChain[i].s;
            bones.push_back(&child);
            parent = &child;
        }
        Awake(root);
        return root;
    }

    // The node index is looked up at the time of the call, as interest is kept per node of the
    // hierarchy and not per Transform.
    bool Interested(Transform& t, int32_t system)
    {
        return Dispatch().GetSystemInterested(Hierarchy(t), t.GetTransformIndex(), system);
    }

    SkinnedMeshHierarchyCache m_Cache;
    int32_t m_RootSystem = -1;
    int32_t m_RendererSystem = -1;
};
} // namespace

TEST(SkinnedMeshCachedMatrixTest, LocalMatrixCases)
{
    struct Case
    {
        CachedTRS local;
        Vector3f axisX, axisY, axisZ, position;
    };
    // In the third case a 90 degree turn about X sends Y to Z and Z to -Y. With scale (1, 3, -2)
    // the Y axis becomes (0, 0, 3) and the Z axis becomes (0, 2, 0). The position is not scaled.
    const Case cases[] = {
        {{Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2)},
         Vector3f(2, 0, 0),
         Vector3f(0, 2, 0),
         Vector3f(0, 0, 2),
         Vector3f(0, 1, 0)},
        {{Vector3f(0, 0, 0), Quaternionf(0, 0, 0.7071068f, 0.7071068f), Vector3f(1, 1, 1)},
         Vector3f(0, 1, 0),
         Vector3f(-1, 0, 0),
         Vector3f(0, 0, 1),
         Vector3f(0, 0, 0)},
        {{Vector3f(3, -4, 5), Quaternionf(0.7071068f, 0, 0, 0.7071068f), Vector3f(1, 3, -2)},
         Vector3f(1, 0, 0),
         Vector3f(0, 0, 3),
         Vector3f(0, 2, 0),
         Vector3f(3, -4, 5)},
    };
    for (const Case& c : cases)
    {
        // With an identity base and an identity root in front, the second world matrix is just the
        // local matrix under test.
        std::vector<CachedTRS> locals = {kChain[0], c.local};
        SkinnedMeshHierarchyEntry* entry = NewChainEntry(1, locals, 1);
        Matrix4x4f world[2];
        CalculateCachedHierarchyMatrices(*entry, Matrix4x4f::identity, world);
        EXPECT_TRUE(SameBits(world[0], Matrix4x4f::identity));
        EXPECT_TRUE(VectorNear(world[1].GetAxisX(), c.axisX));
        EXPECT_TRUE(VectorNear(world[1].GetAxisY(), c.axisY));
        EXPECT_TRUE(VectorNear(world[1].GetAxisZ(), c.axisZ));
        EXPECT_TRUE(VectorNear(world[1].GetPosition(), c.position));
        EXPECT_EQ(world[1].GetRow(3).w, 1.0f);
        // This entry was not handed to a cache, so the test frees it.
        VZ_DELETE(entry, kMemDefault);
    }
    // Identity rotation with scale 2 is exact.
    std::vector<CachedTRS> locals = {kChain[0], {Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2)}};
    SkinnedMeshHierarchyEntry* entry = NewChainEntry(1, locals, 1);
    Matrix4x4f world[2];
    CalculateCachedHierarchyMatrices(*entry, Matrix4x4f::identity, world);
    // The values are listed column by column: the last four, 0, 1, 0, 1, are the position and the
    // closing 1.
    const Matrix4x4f expected(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 1, 0, 1);
    EXPECT_TRUE(SameBits(world[1], expected));
    VZ_DELETE(entry, kMemDefault);
}

TEST_F(SkinnedMeshHierarchyCacheTest, PerBoneSkinMatricesAreBaseTimesWorldTimesBindPose)
{
    std::vector<Transform*> bones;
    BuildChain(bones);
    std::vector<PPtr<Transform>> references(bones.begin(), bones.end());
    SkinnedMeshRendererBinding renderer;
    // No cache entry is added here, so the matrices come from the bone references.
    renderer.bones = references.data();
    renderer.boneCount = 3;
    renderer.meshBoneCount = 3;

    // Bind poses are the inverses of the bones' world matrices, so at rest the skin is the base.
    Matrix4x4f bindPoses[3];
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(InvertMatrix4x4Full(bones[k]->GetLocalToWorldMatrix(), bindPoses[k]));
    const Matrix4x4f base(1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 2, 0, 3, -1, 0.25f, 1);

    Matrix4x4f world[3];
    ASSERT_TRUE(m_Cache.GetBoneWorldMatrices(renderer, world, 3));
    Matrix4x4f skin[3];
    ASSERT_TRUE(m_Cache.CalculateSkinMatrices(renderer, base, bindPoses, skin, 3));
    for (int k = 0; k < 3; ++k)
    {
        const Matrix4x4f direct = bones[k]->GetLocalToWorldMatrix();
        EXPECT_TRUE(SameBits(world[k], direct)) << k;
        // Floating-point products are not associative, so equal bits also fix the grouping as
        // (base * world) * bind pose.
        EXPECT_TRUE(SameBits(skin[k], Product(Product(base, direct), bindPoses[k]))) << k;
        // World times its own inverse is the identity only up to rounding, hence the tolerance
        // here.
        EXPECT_TRUE(MatrixNear(skin[k], base, 1e-4f)) << k;
    }
}

TEST_F(SkinnedMeshHierarchyCacheTest, CachedPathMatchesDirectProductAndTheTransforms)
{
    std::vector<Transform*> bones;
    Transform& root = BuildChain(bones);
    std::vector<PPtr<Transform>> references(bones.begin(), bones.end());
    SkinnedMeshRendererBinding renderer;
    renderer.bones = references.data();
    renderer.boneCount = 3;
    renderer.meshBoneCount = 3;
    std::vector<CachedTRS> locals(kChain, kChain + 4);
    m_Cache.AddEntry(renderer, NewChainEntry(root.GetInstanceID(), locals, 3));
    // AddEntry writes the slot number into the binding. That index is what sends the later calls
    // down the cached path although bone references are set as well.
    ASSERT_EQ(renderer.cacheIndex, 0);

    Matrix4x4f bindPoses[3];
    FillBindPoses(bindPoses, 3);
    const Matrix4x4f base = root.GetLocalToWorldMatrix();
    Matrix4x4f skin[3];
    ASSERT_TRUE(m_Cache.CalculateSkinMatrices(renderer, base, bindPoses, skin, 3));

    // Rebuilds the expected matrices by hand, starting from the base and skipping row 0. Bone 1,
    // for instance, is (base * row 1) * row 2, then times its bind pose.
    Matrix4x4f chain = base;
    for (int k = 0; k < 3; ++k)
    {
        // Same layout as the rows NewChainEntry stores, which CachedTransformToMatrix expects.
        const float row[12] = {kChain[k + 1].t.x, kChain[k + 1].t.y, kChain[k + 1].t.z, 0,
                               kChain[k + 1].q.x, kChain[k + 1].q.y, kChain[k + 1].q.z, kChain[k + 1].q.w,
                               kChain[k + 1].s.x, kChain[k + 1].s.y, kChain[k + 1].s.z, 0};
        Matrix4x4f local;
        CachedTransformToMatrix(row, local);
        chain = Product(chain, local);
        EXPECT_TRUE(SameBits(skin[k], Product(chain, bindPoses[k]))) << k;
        // The slower per-bone path agrees up to rounding.
        EXPECT_TRUE(MatrixNear(chain, bones[k]->GetLocalToWorldMatrix(), 1e-4f)) << k;
    }

    Matrix4x4f world[3];
    ASSERT_TRUE(m_Cache.GetBoneWorldMatrices(renderer, world, 3));
    EXPECT_TRUE(MatrixNear(world[2], bones[2]->GetLocalToWorldMatrix(), 1e-4f));

    // An invalid entry still writes the matrices but answers its flag.
    const_cast<SkinnedMeshHierarchyEntry*>(m_Cache.GetEntry(0))->valid = 0;
    EXPECT_FALSE(m_Cache.GetBoneWorldMatrices(renderer, world, 3));
}

TEST_F(SkinnedMeshHierarchyCacheTest, LargeHierarchyUsesTheHeapScratchAndCapacityIsChecked)
{
    // There are 40 transforms but room for 30 bones below, so the request for 40 fails on bone
    // capacity and not on the number of transforms.
    std::vector<CachedTRS> locals(40, CachedTRS{Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1)});
    SkinnedMeshRendererBinding renderer;
    Transform& own = NewTransform();
    Awake(own);
    renderer.transform = &own;
    m_Cache.AddEntry(renderer, NewChainEntry(5, locals, 30));

    // Sized for the larger request, so the output buffer is not the limit in the failing calls.
    std::vector<Matrix4x4f> out(40);
    EXPECT_FALSE(m_Cache.GetBoneWorldMatrices(renderer, out.data(), 40));
    Matrix4x4f bindPoses[40];
    FillBindPoses(bindPoses, 40);
    EXPECT_FALSE(m_Cache.CalculateSkinMatrices(renderer, Matrix4x4f::identity, bindPoses, out.data(), 40));

    ASSERT_TRUE(m_Cache.GetBoneWorldMatrices(renderer, out.data(), 30));
    // Bone k sits on transform k + 1, and a step adds 1 in Y, so bone 0 is at 1 and bone 29 at 30.
    // The (0, 1, 0) of transform 0 does not count: the root takes the base matrix instead of its
    // own local values. Small whole numbers are exact in float, so plain equality works.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(out[k].GetPosition().y, static_cast<float>(k + 1)) << k;
}

TEST_F(SkinnedMeshHierarchyCacheTest, PerBoneFailuresAndMissingBones)
{
    std::vector<Transform*> bones;
    BuildChain(bones);
    Matrix4x4f out[3];

    struct Case
    {
        bool bone0, bone1, bone2;
        uint32_t referenceCount, requested;
        bool expected;
    };
    const Case cases[] = {
        {true, false, true, 3, 3, true},    // the missing bone becomes identity
        {false, false, false, 3, 3, false}, // no bone exists
        {true, true, true, 2, 3, false},    // too few references
        {true, true, true, 3, 0, false},    // nothing asked for
    };
    for (const Case& c : cases)
    {
        // A default PPtr refers to no object and stands for a missing bone.
        std::vector<PPtr<Transform>> references = {c.bone0 ? PPtr<Transform>(bones[0]) : PPtr<Transform>(),
                                                   c.bone1 ? PPtr<Transform>(bones[1]) : PPtr<Transform>(),
                                                   c.bone2 ? PPtr<Transform>(bones[2]) : PPtr<Transform>()};
        SkinnedMeshRendererBinding renderer;
        renderer.bones = references.data();
        renderer.boneCount = c.referenceCount;
        renderer.meshBoneCount = 3;
        EXPECT_EQ(m_Cache.GetBoneWorldMatrices(renderer, out, c.requested), c.expected);
        if (c.expected)
        {
            // These checks fit the one case that succeeds, where bone 1 is missing. A further
            // succeeding case that has bone 1 would need its own expectation.
            EXPECT_TRUE(SameBits(out[1], Matrix4x4f::identity));
            EXPECT_TRUE(SameBits(out[2], bones[2]->GetLocalToWorldMatrix()));
        }
    }
}

TEST_F(SkinnedMeshHierarchyCacheTest, RemovingEntriesOfASharedRootClearsInterestOnlyWithTheLast)
{
    Transform& root = NewTransform();
    Transform& ownA = NewChild(root);
    Transform& ownB = NewChild(root);
    Awake(root);
    // Interest is switched off first, so the checks after AddEntry show that adding the entries
    // switched it on.
    Dispatch().SetSystemInterested(Hierarchy(root), 0, m_RootSystem, false);
    Dispatch().SetSystemInterested(Hierarchy(root), ownA.GetTransformIndex(), m_RendererSystem, false);
    Dispatch().SetSystemInterested(Hierarchy(root), ownB.GetTransformIndex(), m_RendererSystem, false);

    std::vector<CachedTRS> locals(kChain, kChain + 2);
    SkinnedMeshRendererBinding a;
    a.transform = &ownA;
    SkinnedMeshRendererBinding b;
    b.transform = &ownB;
    const int32_t key = root.GetInstanceID();
    SkinnedMeshHierarchyEntry* entryA = NewChainEntry(key, locals, 1);
    // Both entries use the same root and key, so they land in the same bucket and depend on the
    // same root interest.
    entryA->rootTransform = &root;
    SkinnedMeshHierarchyEntry* entryB = NewChainEntry(key, locals, 1);
    entryB->rootTransform = &root;
    EXPECT_EQ(m_Cache.AddEntry(a, entryA), 0);
    EXPECT_EQ(m_Cache.AddEntry(b, entryB), 1);
    EXPECT_TRUE(Interested(root, m_RootSystem));
    EXPECT_TRUE(Interested(ownA, m_RendererSystem));
    const uint32_t bucket = SkinnedMeshHierarchyCache::GetBucket(key);
    // New entries go to the front of the bucket list: after adding 0 and then 1, the head is 1 and
    // its next is 0.
    EXPECT_EQ(m_Cache.GetBucketHead(bucket), 1);
    EXPECT_EQ(m_Cache.GetNextIndex(1), 0);

    m_Cache.MarkDirty(a);
    EXPECT_TRUE(m_Cache.IsDirty(0));
    EXPECT_EQ(m_Cache.GetDirtyCount(), 1u);
    EXPECT_EQ(m_Cache.GetEntry(0), nullptr);
    // Slot 0 is unlinked from the middle of the chain, so entry 1 becomes its end. The root keeps
    // its interest because entry 1 still needs it, while ownA loses its own.
    EXPECT_EQ(m_Cache.GetNextIndex(1), -1);
    EXPECT_EQ(m_Cache.GetNextIndex(0), -1);
    EXPECT_TRUE(Interested(root, m_RootSystem));
    EXPECT_FALSE(Interested(ownA, m_RendererSystem));
    EXPECT_TRUE(Interested(ownB, m_RendererSystem));

    m_Cache.MarkDirty(a); // already removed: the count stays
    EXPECT_EQ(m_Cache.GetDirtyCount(), 1u);

    m_Cache.MarkDirty(b);
    // With the last entry gone the bucket is empty, and the root interest goes with it.
    EXPECT_EQ(m_Cache.GetBucketHead(bucket), -1);
    EXPECT_FALSE(Interested(root, m_RootSystem));
    EXPECT_FALSE(Interested(ownB, m_RendererSystem));
    EXPECT_EQ(m_Cache.GetDirtyCount(), 2u);

    // A dirty renderer falls back to its bone references.
    std::vector<PPtr<Transform>> references = {PPtr<Transform>(&ownA)};
    a.bones = references.data();
    a.boneCount = 1;
    Matrix4x4f out;
    EXPECT_TRUE(m_Cache.GetBoneWorldMatrices(a, &out, 1));
    EXPECT_TRUE(SameBits(out, ownA.GetLocalToWorldMatrix()));
}

TEST_F(SkinnedMeshHierarchyCacheTest, FlattenedSkeletonGoesToTheAnimationCallback)
{
    Transform& own = NewTransform();
    Awake(own);
    SkinnedMeshRendererBinding renderer;
    renderer.meshBoneCount = 4;
    renderer.transform = &own;
    Matrix4x4f out[4];
    Matrix4x4f bindPoses[4];
    FillBindPoses(bindPoses, 4);

    // Without bones, a cache entry or a callback there is no source for the matrices, so the call
    // fails.
    EXPECT_FALSE(m_Cache.GetBoneWorldMatrices(renderer, out, 4));

    // The record is global, so it is reset to make the call counts start at zero.
    s_Callback = CallbackRecord();
    SkinnedMeshHierarchyCache::SetBoneMatrixCallback(&BoneMatrixCallbackForTest);
    EXPECT_TRUE(m_Cache.GetBoneWorldMatrices(renderer, out, 4));
    EXPECT_EQ(s_Callback.calls, 1);
    EXPECT_EQ(s_Callback.meshBoneCount, 4u);
    EXPECT_EQ(s_Callback.count, 4u);
    EXPECT_EQ(s_Callback.transform, &own);

    const Matrix4x4f base(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1);
    EXPECT_TRUE(m_Cache.CalculateSkinMatrices(renderer, base, bindPoses, out, 4));
    EXPECT_EQ(s_Callback.calls, 2);
    // Base times identity keeps the bits of the base, so the result can be compared exactly.
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(SameBits(out[k], Product(base, bindPoses[k]))) << k;

    renderer.transform = nullptr;
    EXPECT_FALSE(m_Cache.GetBoneWorldMatrices(renderer, out, 4));
    // The count stays at 2: without a transform the call fails before it reaches the callback.
    EXPECT_EQ(s_Callback.calls, 2);
}
