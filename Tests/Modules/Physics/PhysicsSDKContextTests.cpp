/*
 * Checks how messages from the kit become log records, and what starting and stopping the kit does
 * to the shared SDK context. The message tests call the error stream directly and read the records
 * from a capture object, mostly without starting the kit. The start-up tests look at the context,
 * the scene registry, the manager and the player loop slots before and after cleanup. Context and
 * manager outlive a single test, so the fixture cleans up and turns error reporting on again each
 * time.
 */
#include <gtest/gtest.h>
#include <string>
#include "Modules/Physics/PhysicsSceneRegistry.h"
#include "Platform/PhysicsKit/PxFoundation.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/PlayerLoopStepSlots.h"
#include "Tests/Modules/Physics/PhysicsTestSupport.h"

namespace
{
class PhysicsSDKContextTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Runs also after tests that never started the kit or have already cleaned up, so cleanup
        // must bear being called with nothing to do.
        CleanupPhysicsKit();
        GetPhysicsManager().SetErrorReporting(true);
    }
    // The stream belongs to the context itself and can be used before the kit is started.
    static ErrorStream& Errors() { return GetPhysicsSDKContext().m_ErrorStream; }
};

TEST_F(PhysicsSDKContextTest, ADebugMessageIsPostedAsALogAndAgainAsAnErrorWithTheKitsPlace)
{
    CapturedPhysicsLog log;
    Errors().reportError(physx::eDEBUG_INFO, "hello", "Kit.cpp", 42);
    // One report of this code gives two records, so records cannot be counted as reports. Only the
    // second carries the file and line.
    ASSERT_EQ(2u, log.Records().size());
    EXPECT_EQ("[Physics.PhysX] hello", log.Records()[0].message);
    EXPECT_EQ(kLogModeLog, log.Records()[0].mode);
    EXPECT_EQ("", log.Records()[0].file);
    EXPECT_EQ("[Physics.PhysX] hello", log.Records()[1].message);
    EXPECT_EQ(kLogModeError, log.Records()[1].mode);
    EXPECT_EQ("Kit.cpp", log.Records()[1].file);
    EXPECT_EQ(42, log.Records()[1].line);
}

TEST_F(PhysicsSDKContextTest, OtherCodesAreErrorsAndWarningCodesAreDropped)
{
    const struct
    {
        physx::PxErrorCode code;
        // The number of records expected: none for the two warning codes, one for the others.
        size_t records;
    } cases[] = {
        {physx::eDEBUG_WARNING, 0}, {physx::ePERF_WARNING, 0},   {physx::eINVALID_PARAMETER, 1},
        {physx::eINVALID_OPERATION, 1}, {physx::eINTERNAL_ERROR, 1}, {physx::eABORT, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // A new capture for each case keeps the counts apart.
        CapturedPhysicsLog log;
        Errors().reportError(c.code, "text", "Kit.cpp", 7);
        ASSERT_EQ(c.records, log.Records().size());
        if (c.records == 1)
        {
            EXPECT_EQ(kLogModeError, log.Records()[0].mode);
        }
    }
}

TEST_F(PhysicsSDKContextTest, ALongMessageIsCutTo10239CharactersWithThePrefix)
{
    const std::string message(20000, 'x');
    CapturedPhysicsLog log;
    Errors().reportError(physx::eINVALID_OPERATION, message.c_str(), "Kit.cpp", 1);
    ASSERT_EQ(1u, log.Records().size());
    const std::string& text = log.Records()[0].message;
    // The limit includes the prefix. "[Physics.PhysX] " takes 16 characters, so 10223 of the 20000
    // x's are left.
    EXPECT_EQ(10239u, text.size());
    EXPECT_EQ(0u, text.find("[Physics.PhysX] xxx"));
}

TEST_F(PhysicsSDKContextTest, MessagesAreDroppedWhileReportingIsOffOnlyOnceStarted)
{
    // The switch is turned off before start-up, yet the first message still gets through. Start-up
    // leaves the switch as it is, and from then on it is obeyed.
    GetPhysicsManager().SetErrorReporting(false);
    {
        CapturedPhysicsLog log;
        Errors().reportError(physx::eINVALID_OPERATION, "before", "Kit.cpp", 1);
        EXPECT_EQ(1u, log.Records().size());
    }
    InitializePhysicsKit();
    CapturedPhysicsLog log;
    Errors().reportError(physx::eINVALID_OPERATION, "after", "Kit.cpp", 1);
    EXPECT_EQ(0u, log.Records().size());
}

TEST_F(PhysicsSDKContextTest, StartUpLoadsTheKitBindsTheLoopAndShutdownUndoesIt)
{
    InitializePhysicsKit();
    PhysicsSDKContext& context = GetPhysicsSDKContext();
    EXPECT_TRUE(IsPhysicsKitLoaded());
    EXPECT_NE(nullptr, context.m_Foundation);
    EXPECT_NE(nullptr, context.m_Cooking);
    EXPECT_EQ(nullptr, context.m_Pvd);
    EXPECT_TRUE(GetPhysicsSceneRegistry().m_Initialised);
    EXPECT_NE(nullptr, GetPhysicsManager().GetDefaultPhysicsScenePtr());
    // In PhysX 0x02 is the debug warning and 0x80 the performance warning; the mask clears just
    // these two bits.
    EXPECT_EQ(~0x82u, context.m_Foundation->getErrorLevel());
    PlayerLoopStepFunction* slots = GetPlayerLoopStepSlots();
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_FixedUpdate_PhysicsFixedUpdate]);
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_PreUpdate_PhysicsUpdate]);
    EXPECT_NE(nullptr, slots[kPlayerLoopSystem_EarlyUpdate_PhysicsResetInterpolatedTransformPosition]);
    // One more than the job queue has, so the dispatcher still reports 1 when the queue has no
    // workers.
    EXPECT_EQ(static_cast<uint32_t>(GetJobQueueWorkerCount()) + 1, context.m_Dispatcher.getWorkerCount());

    CleanupPhysicsKit();
    EXPECT_FALSE(IsPhysicsKitLoaded());
    // The context object stays in place after cleanup and only its pointers are cleared, so the
    // reference taken above can still be read.
    EXPECT_EQ(nullptr, context.m_Foundation);
    EXPECT_EQ(nullptr, context.m_Cooking);
    EXPECT_FALSE(GetPhysicsSceneRegistry().m_Initialised);
    // -1 is the handle that stands for no scene.
    EXPECT_EQ(-1, GetPhysicsManager().GetDefaultPhysicsSceneHandle());
    EXPECT_EQ(nullptr, slots[kPlayerLoopSystem_FixedUpdate_PhysicsFixedUpdate]);
    EXPECT_EQ(nullptr, slots[kPlayerLoopSystem_PreUpdate_PhysicsUpdate]);
}

TEST_F(PhysicsSDKContextTest, AFailedStartUpLeavesTheKitUnloadedAndShutdownReleasesNothing)
{
    // A foundation of someone else's makes the kit refuse a second one.
    NovodexAllocator allocator;
    ErrorStream errors;
    // PhysX allows one foundation per process. The allocator and the error stream must outlive it,
    // which they do because it is released at the end of this test.
    physx::PxFoundation* other = physx::PxCreateFoundation(physx::PX_FOUNDATION_VERSION, allocator, errors);
    ASSERT_NE(nullptr, other);
    {
        CapturedPhysicsLog log;
        InitializePhysicsKit();
        EXPECT_EQ(1u, log.Count("Couldn't load physics"));
    }
    EXPECT_FALSE(IsPhysicsKitLoaded());
    EXPECT_EQ(nullptr, GetPhysicsManager().GetDefaultPhysicsScenePtr());
    CleanupPhysicsKit();
    // Cleanup must release only what the context itself created; the foundation made here is still
    // the current one.
    EXPECT_EQ(other, physx::PxFoundation::current());
    other->release();
}
} // namespace
