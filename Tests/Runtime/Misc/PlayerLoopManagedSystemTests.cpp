/*
 * Checks how the player loop runs systems written in managed code. A small class with one method
 * that counts and one that throws is bound to the scripting runtime, then placed in a hand-built
 * loop tree on both sides of a native step. One frame of that tree must log the exception, still
 * run the steps after it and leave no temporary memory scope behind.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/VO2ROD/CorlibTypes.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Allocator/ManagedTempMemScope.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

// A loop system written in managed code: its node names a delegate target and a method.
struct PlayerLoopTests_System
{
    // Must stay the first member: the test casts a ScriptingObject pointer to this type to read
    // ticks.
    ScriptingObject header;
    int32_t ticks;
};
VO2ROD_DECLARE_CLASS(PlayerLoopTests_System);

namespace
{
std::vector<std::string> s_Order;

void System_Tick(PlayerLoopTests_System* self)
{
    self->ticks += 1;
    // The text differs by scope, so the order check also proves that a temporary memory scope was
    // current during the managed call.
    s_Order.push_back(ManagedTempMemScope::GetCurrent() != nullptr ? "tick in scope" : "tick without scope");
}

void System_Fail(PlayerLoopTests_System*)
{
    s_Order.push_back("fail");
    scripting_raise_exception(scripting_exception_from_name_msg(scripting_get_corlib(), "System",
                                                                "InvalidOperationException", "loop system failed"));
}

void NativeStep()
{
    s_Order.push_back("native");
}
// A node holds the address of a slot, not the function itself, so the function pointer needs a
// variable of its own.
PlayerLoopStepFunction s_NativeSlot = &NativeStep;
} // namespace

VO2ROD_CLASS_BEGIN(PlayerLoopTests_System, "PlayerLoopTests.dll", "PlayerLoopTests", "System",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic)
    VO2ROD_FIELD(ticks, "System.Int32", kFieldAttrPublic);
    // The test looks the methods up by these names with an argument count of zero, matching the
    // empty parameter list.
    VO2ROD_METHOD("Tick", System_Tick, "System.Void", "", kMethodAttrPublic);
    VO2ROD_METHOD("Fail", System_Fail, "System.Void", "", kMethodAttrPublic);
VO2ROD_CLASS_END()

TEST(PlayerLoopManagedSystem, AThrowingSystemIsLoggedAndTheWalkGoesOn)
{
    ASSERT_TRUE(EnsureScriptingTestRuntime());
    ShutdownPlayerLoop();
    // The first frame builds the default tree and makes it current; a script loop replaces it after.
    PlayerLoop();
    s_Order.clear();
    ScriptingClassPtr klass = VO2ROD_CLASS(PlayerLoopTests_System);
    ScriptingObjectPtr target = scripting_object_new(klass);
    ASSERT_NE(nullptr, target);

    // root { Fail, native slot, Tick }, installed as a script loop.
    PlayerLoopTree& tree = GetScriptPlayerLoopBuffer(GetScriptPlayerLoopBufferIndex());
    tree.resize_initialized(4);
    // Nodes are stored parent first, so a count of 3 puts nodes 1 to 3 under the root.
    tree[0].descendantCount = 3;
    tree[1].updateDelegate.AcquireStrong(target);
    tree[1].delegateMethod = scripting_class_get_method_from_name(klass, "Fail", 0);
    tree[2].stepSlot = &s_NativeSlot;
    // A weak handle does not keep the target alive; the strong one on node 1 does.
    tree[3].updateDelegate.Acquire(target, kGCHandleWeak);
    tree[3].delegateMethod = scripting_class_get_method_from_name(klass, "Tick", 0);
    ASSERT_NE(nullptr, tree[1].delegateMethod);
    ASSERT_NE(nullptr, tree[3].delegateMethod);
    SetPendingPlayerLoop(&tree[0]);

    // Capturing starts after the set-up frame, so only messages from the frame under test are
    // counted.
    CapturedLogRecords log;
    PlayerLoop();
    EXPECT_EQ((std::vector<std::string>{"fail", "native", "tick in scope"}), s_Order);
    EXPECT_EQ(1, reinterpret_cast<PlayerLoopTests_System*>(target)->ticks);
    size_t exceptions = 0;
    for (const CapturedLogRecords::Record& record : log.Records())
        if (record.mode == kManagedExceptionLogMode)
        {
            ++exceptions;
            EXPECT_EQ("InvalidOperationException", record.extraText);
        }
    EXPECT_EQ(1u, exceptions);
    EXPECT_EQ(nullptr, ManagedTempMemScope::GetCurrent());

    // Clearing the loops releases the handles of its nodes.
    ShutdownPlayerLoop();
}
