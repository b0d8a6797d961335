/*
 * Checks the hooks through which the engine's ScriptingGCHandle records reach the runtime's handle
 * table. A record is acquired, its handle is looked up directly in the runtime as well, and after
 * Release both sides must read null. The tests also look at the record's own bytes, because a
 * cached address there would decide whether the collector keeps the object. The hooks are global
 * state: the fixture installs them before each test and puts empty ones back afterwards.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include "Platform/VO2ROD/EngineHooks.h"
#include "Platform/VO2ROD/GCHandleTable.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/BaseClasses/ScriptingGCHandle.h"
#include "Runtime/ScriptingBackend/ManagedRuntimeHooks.h"
#include "Tests/Platform/VO2ROD/TestClasses.h"

namespace
{
class EngineHooks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRuntimeStarted();
        InstallManagedRuntimeHooks();
        // Old object addresses left on the stack by earlier calls could keep objects alive, since
        // the collector takes any word there for a possible pointer.
        ClearStackBelowCaller();
    }
    // Default hooks replace the installed ones, so later tests do not inherit them, nor the
    // ManagerPresent callback that the last test sets.
    void TearDown() override { SetScriptingRuntimeHooks(ScriptingRuntimeHooks()); }
};

bool ManagerPresent()
{
    // The answer is the opposite of what the default installation gives once the runtime has
    // started, so a test can tell which callback is in use.
    return false;
}

bool HeldByTheRuntime(ScriptingObject* object)
{
    // Just strong targets are listed, so an object with nothing but weak handles gives false.
    const std::vector<ScriptingObject*> targets = GCHandleTable::Get().GetStrongTargets();
    return std::find(targets.begin(), targets.end(), object) != targets.end();
}

// Whether a word of the record holds the object's address. The collector reads a record on a stack
// or in scanned memory word by word, and such a copy would keep the object alive.
bool RecordHoldsAddressOf(const ScriptingGCHandle& record, const ScriptingObject* object)
{
    // A type's size is a multiple of its alignment, so steps of one pointer cover the whole record
    // with no bytes left over.
    static_assert(alignof(ScriptingGCHandle) >= sizeof(void*), "the record is read in whole words");
    unsigned char bytes[sizeof(ScriptingGCHandle)];
    // Copying the bytes allows private members and padding to be inspected without reading the
    // record through a pointer of another type.
    std::memcpy(bytes, &record, sizeof(bytes));
    for (size_t offset = 0; offset + sizeof(object) <= sizeof(bytes); offset += sizeof(object))
        if (std::memcmp(bytes + offset, &object, sizeof(object)) == 0)
            return true;
    return false;
}
} // namespace

TEST_F(EngineHooks, StrongRecordsHoldARuntimeHandleUntilReleased)
{
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    ASSERT_NE(nullptr, hooks.isScriptingManagerPresent);
    EXPECT_TRUE(hooks.isScriptingManagerPresent()) << "the runtime has started";

    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    ScriptingGCHandle strong;
    strong.AcquireStrong(object);
    ASSERT_NE(-1, strong.GetHandle());
    EXPECT_EQ(kGCHandleStrong, strong.GetWeakness());
    EXPECT_EQ(object, strong.Resolve());
    // The number is kept because the record reads -1 after Release, and the runtime must then be
    // asked about the old handle.
    const uint32_t runtimeHandle = static_cast<uint32_t>(strong.GetHandle());
    EXPECT_EQ(object, scripting_gchandle_get_target(runtimeHandle));
    EXPECT_TRUE(HeldByTheRuntime(object)) << "a strong record keeps its object alive";
    EXPECT_TRUE(RecordHoldsAddressOf(strong, object)) << "a strong record caches its target";
    strong.Release();
    EXPECT_EQ(-1, strong.GetHandle());
    EXPECT_EQ(nullptr, strong.Resolve());
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(runtimeHandle)) << "released in the runtime";
    EXPECT_FALSE(HeldByTheRuntime(object));

    ScriptingGCHandle none;
    // Acquiring null makes no handle, so the record stays in its released state even though a
    // strong handle was asked for.
    none.Acquire(nullptr, kGCHandleStrong);
    EXPECT_EQ(-1, none.GetHandle());
    EXPECT_EQ(nullptr, none.Resolve());
}

TEST_F(EngineHooks, WeakRecordsHoldARuntimeWeakHandleAndNoCopyOfTheirTarget)
{
    // Alive throughout: this frame uses it at the end.
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    ScriptingGCHandle weak;
    weak.Acquire(object, kGCHandleWeak);
    ASSERT_NE(-1, weak.GetHandle());
    EXPECT_EQ(kGCHandleWeak, weak.GetWeakness());
    const uint32_t runtimeHandle = static_cast<uint32_t>(weak.GetHandle());
    // The low two bits of a runtime handle tell its kind, so masking with 3 leaves the kind alone.
    EXPECT_EQ(static_cast<uint32_t>(GCHandleTable::kWeak), runtimeHandle & 3u) << "a weak handle of the runtime";
    EXPECT_FALSE(HeldByTheRuntime(object)) << "a weak record adds no strong handle";
    EXPECT_FALSE(RecordHoldsAddressOf(weak, object)) << "a weak record caches no target";

    // While the object lives, the record resolves to it through the runtime's handle.
    EXPECT_EQ(object, scripting_gchandle_get_target(runtimeHandle));
    // Resolving is done twice, since the first call must not leave the record in a state that
    // changes the second.
    EXPECT_EQ(object, weak.Resolve());
    EXPECT_EQ(object, weak.Resolve());

    weak.Release();
    EXPECT_EQ(-1, weak.GetHandle());
    EXPECT_EQ(kGCHandleNone, weak.GetWeakness());
    EXPECT_EQ(nullptr, weak.Resolve());
    // A handle still held would name the live object.
    EXPECT_EQ(nullptr, scripting_gchandle_get_target(runtimeHandle)) << "released in the runtime";
    // This is the later use that keeps the object alive. Without it the compiler could drop the
    // pointer early, and a null target above could come from a collection instead of from the
    // release.
    EXPECT_EQ(VO2ROD_CLASS(VuruzTests_Listener), object->klass);
}

TEST_F(EngineHooks, WeakRecordReadsNullOnceItsObjectIsCollected)
{
    // The record lives here; its object only on a thread that is gone before the collection.
    ScriptingGCHandle weak;
    // The record is captured by reference, but the object's address stays on the other thread's
    // stack, which no longer exists when the collection runs. A local variable here could keep the
    // object alive.
    OnShortLivedThread([&] {
        ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
        weak.AcquireWeak(object);
        EXPECT_EQ(object, weak.Resolve());
    });
    // Checked before the collection, so that a null below means a collected target and not a
    // record that was never filled.
    ASSERT_NE(-1, weak.GetHandle());
    EXPECT_EQ(kGCHandleWeak, weak.GetWeakness());
    CollectOnClearedStack();
    EXPECT_EQ(nullptr, weak.Resolve());
    // A record whose target is gone is released in the same way and must end at -1 too.
    weak.Release();
    EXPECT_EQ(-1, weak.GetHandle());
}

TEST_F(EngineHooks, TheRuntimesNoHandleIsTheObjectModelsMinusOne)
{
    const ScriptingRuntimeHooks& hooks = GetScriptingRuntimeHooks();
    // The runtime uses 0 for no handle and the object model uses -1, so the hook has to translate.
    EXPECT_EQ(-1, hooks.newHandle(nullptr, kGCHandleStrong));
    EXPECT_EQ(-1, hooks.newHandle(nullptr, kGCHandleWeak));
    // Values the runtime never hands out name nothing and free nothing.
    for (int64_t handle : {int64_t(-1), int64_t(0), int64_t(1) << 40})
    {
        // The low 32 bits of 1 << 40 are all zero and those of -1 are all ones, so the values also
        // cover what is left when a 64-bit handle is cut to the runtime's 32 bits.
        EXPECT_EQ(nullptr, hooks.getHandleTarget(handle)) << handle;
        hooks.freeHandle(handle);
    }
    ScriptingObject* object = scripting_object_new(VO2ROD_CLASS(VuruzTests_Listener));
    const int64_t handle = hooks.newHandle(object, kGCHandleWeak);
    EXPECT_GT(handle, 0);
    EXPECT_EQ(object, hooks.getHandleTarget(handle));
    hooks.freeHandle(handle);

    // Installing again with a callback must replace the one from SetUp. The hooks are fetched anew
    // to see it.
    InstallManagedRuntimeHooks(&ManagerPresent);
    EXPECT_FALSE(GetScriptingRuntimeHooks().isScriptingManagerPresent());
}
