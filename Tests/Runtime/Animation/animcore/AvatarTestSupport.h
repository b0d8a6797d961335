/*
 * Builds small skeletons, poses and value layouts for tests, plus transform, rotation and vector
 * comparison helpers. Each store method first fills a vector inside a deque, then points a
 * heap-allocated animcore object at that vector's data and returns a reference. The objects hold
 * pointers into the store, so the store must stay alive while a returned reference is in use. The
 * free functions and macros keep no state.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>
#include "Runtime/Animation/animcore/HeapAllocator.h"
#include "Runtime/Animation/animcore/SkeletonPose.h"
#include "Runtime/Animation/animcore/ValueArray.h"
#include "Runtime/Animation/animcore/ValueArrayOperations.h"

// Skeletons, poses and value layouts in plain test memory; they outlive every block that points at them.
class AvatarTestStore
{
public:
    // The count comes from parents alone, so ids needs at least as many entries as parents.
    animcore::Skeleton& MakeSkeleton(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids)
    {
        m_Nodes.emplace_back();
        for (int32_t parent : parents)
            m_Nodes.back().push_back(animcore::SkeletonNode{parent, -1});
        m_Ids.emplace_back(ids);
        m_Skeletons.emplace_back(new animcore::Skeleton());
        animcore::Skeleton& skeleton = *m_Skeletons.back();
        skeleton.m_Count = static_cast<uint32_t>(parents.size());
        // Set after the loop has finished, because push_back may move the vector's buffer and
        // leave an earlier pointer dangling.
        skeleton.m_Node.Set(m_Nodes.back().data());
        skeleton.m_ID.Set(m_Ids.back().data());
        return skeleton;
    }
    // Every node a child of node 0.
    animcore::Skeleton& MakeFlatSkeleton(const std::vector<uint32_t>& ids)
    {
        // Three ids give parents {-1, 0, 0}. The list must not be empty, since entry 0 is written
        // unconditionally to mark the root.
        std::vector<int32_t> parents(ids.size(), 0);
        parents[0] = -1;
        return MakeSkeleton(parents, ids);
    }
    animcore::SkeletonPose& MakePose(uint32_t count)
    {
        // Every transform starts as identity, so a test needs to write just the nodes it cares
        // about.
        m_Transforms.emplace_back(count, animcore::XformIdentity());
        m_Poses.emplace_back(new animcore::SkeletonPose());
        animcore::SkeletonPose& pose = *m_Poses.back();
        pose.m_Count = count;
        pose.m_X.Set(m_Transforms.back().data());
        return pose;
    }
    // Positions, rotations, scales, floats and ints in that order, each slot numbered within its type.
    const animcore::ValueArrayConstant& MakeLayout(uint32_t positions, uint32_t rotations, uint32_t scales,
                                                   uint32_t floats, uint32_t ints)
    {
        m_Values.emplace_back();
        std::vector<animcore::ValueConstant>& values = m_Values.back();
        // The first member is 1000 * type + i, so ids stay distinct across types while a type has
        // at most 1000 slots. The third float slot gets 1000 * kFloatType + 2 and index 2.
        const auto add = [&values](uint32_t type, uint32_t count)
        {
            for (uint32_t i = 0; i < count; ++i)
                values.push_back(animcore::ValueConstant{1000 * type + i, type, i});
        };
        add(animcore::kPositionType, positions);
        add(animcore::kQuaternionType, rotations);
        add(animcore::kScaleType, scales);
        add(animcore::kFloatType, floats);
        add(animcore::kIntType, ints);
        m_Layouts.emplace_back(new animcore::ValueArrayConstant());
        m_Layouts.back()->m_Count = static_cast<uint32_t>(values.size());
        // Taken once all five add calls are done, as any of them may reallocate the vector.
        m_Layouts.back()->m_ValueArray.Set(values.data());
        return *m_Layouts.back();
    }

private:
    // Deques rather than vectors: emplace_back on a deque leaves existing elements in place, so
    // buffers handed out earlier stay valid as more objects are made.
    std::deque<std::vector<animcore::SkeletonNode>> m_Nodes;
    std::deque<std::vector<uint32_t>> m_Ids;
    std::deque<std::unique_ptr<animcore::Skeleton>> m_Skeletons;
    std::deque<std::vector<animcore::xform>> m_Transforms;
    std::deque<std::unique_ptr<animcore::SkeletonPose>> m_Poses;
    std::deque<std::vector<animcore::ValueConstant>> m_Values;
    std::deque<std::unique_ptr<animcore::ValueArrayConstant>> m_Layouts;
};

// The scale s is uniform over the three axes; leaving out q and s gives a pure translation.
inline animcore::xform MakeX(float tx, float ty, float tz, const animcore::float4& q = animcore::QuatIdentity(),
                             float s = 1.0f)
{
    animcore::xform x = animcore::XformIdentity();
    x.t = animcore::float3(tx, ty, tz);
    x.q = q;
    x.s = animcore::float3(s, s, s);
    return x;
}

// A unit quaternion about one axis (0 x, 1 y, 2 z).
inline animcore::float4 AxisRotation(int axis, float radians)
{
    // Quaternions carry half the angle: a turn of pi about axis 1 gives roughly (0, 1, 0, 0). An
    // axis outside 0 to 2 leaves x, y and z at zero, which is not a unit quaternion in general.
    const float s = std::sin(radians * 0.5f);
    return animcore::float4(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, std::cos(radians * 0.5f));
}

// The do/while wrapper makes the three checks one statement, usable in an unbraced if. Arguments
// are evaluated once per component, so pass expressions without side effects. EXPECT_NEAR is
// GoogleTest's and must be available where the macro is used.
#define EXPECT_FLOAT3_NEAR(expected, actual, tolerance)                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        EXPECT_NEAR((expected).x, (actual).x, tolerance);                                                              \
        EXPECT_NEAR((expected).y, (actual).y, tolerance);                                                              \
        EXPECT_NEAR((expected).z, (actual).z, tolerance);                                                              \
    } while (0)
// Compares component by component, so q and -q count as different although they describe the same
// rotation.
#define EXPECT_FLOAT4_NEAR(expected, actual, tolerance)                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        EXPECT_FLOAT3_NEAR(expected, actual, tolerance);                                                               \
        EXPECT_NEAR((expected).w, (actual).w, tolerance);                                                              \
    } while (0)
