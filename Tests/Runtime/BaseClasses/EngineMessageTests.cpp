/*
 * Tests how declared engine messages join a registry, get their IDs and are checked for conflicts.
 * A message enters the registry when the static initializers run after its construction, and
 * FinalizeEngineMessages then sorts the registry and hands out IDs by position. Mask-tracked
 * messages take the lowest IDs, and both groups are ordered byte-wise by name. The registry is
 * shared by the whole process, so a message declared inside a test must leave it again when its
 * scope ends.
 */
#include "Runtime/BaseClasses/EngineMessage.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/EngineMessages.h"
#include "Tests/Runtime/Allocator/AllocatorTestSupport.h"

namespace
{
const char* const kConflictingOptions = "There are conflicting options of the message: ";
const char* const kConflictingDefinitions = "There are conflicting definitions of the message: ";

// Counts messages that begin with the prefix. A message shorter than the prefix compares unequal
// and is not counted.
int CountStartingWith(const LogRecorder& log, const std::string& prefix)
{
    int count = 0;
    for (const LogRecorder::Entry& e : log.entries)
        if (e.message.compare(0, prefix.size(), prefix) == 0)
            ++count;
    return count;
}

bool HasExact(const LogRecorder& log, const std::string& text)
{
    for (const LogRecorder::Entry& e : log.entries)
        if (e.message == text)
            return true;
    return false;
}

class EngineMessageTest : public ::testing::Test
{
protected:
    void SetUp() override { RunStaticInitializers(); }
};
} // namespace

TEST_F(EngineMessageTest, MaskTrackedMessagesComeFirstInNameOrder)
{
    // IDs are only as fresh as the last finalize, so this one makes the result independent of
    // messages that other tests added and removed.
    FinalizeEngineMessages();

    const EngineMessage* const expected[] = {
        &EngineMessages::OnAnimatorIK,       &EngineMessages::OnAnimatorMove,     &EngineMessages::OnCollisionEnter,
        &EngineMessages::OnCollisionEnter2D, &EngineMessages::OnCollisionExit,    &EngineMessages::OnCollisionExit2D,
        &EngineMessages::OnCollisionStay,    &EngineMessages::OnCollisionStay2D,  &EngineMessages::OnDidVelocityChange,
        &EngineMessages::OnTriggerStay,      &EngineMessages::OnWillRenderObject,
    };
    ASSERT_EQ(11, GetMaskTrackedMessageCount());
    for (int32_t id = 0; id < 11; ++id)
    {
        EXPECT_EQ(id, expected[id]->GetMessageID()) << expected[id]->GetName();
        EXPECT_EQ(expected[id], GetEngineMessageByID(id));
    }

    // The rest follow, byte-wise by name, and every position is the message's ID.
    const EngineMessageRegistry& registry = GetEngineMessageRegistry();
    // Equal sizes show that no declaration is missing and that no temporary message was left
    // behind.
    ASSERT_EQ(static_cast<size_t>(EngineMessages::GetDeclaredMessageCount()), registry.size());
    EXPECT_EQ(62u, registry.size());
    for (size_t i = 0; i < registry.size(); ++i)
    {
        EXPECT_EQ(static_cast<int32_t>(i), registry[i]->GetMessageID());
        EXPECT_EQ(i < 11, registry[i]->IsMaskTracked()) << registry[i]->GetName();
        // Index 11 is skipped because the name order restarts there: "ForceRecreateCollider"
        // follows "OnWillRenderObject" although it sorts before it.
        if (i > 0 && i != 11)
        {
            EXPECT_LT(std::strcmp(registry[i - 1]->GetName(), registry[i]->GetName()), 0);
        }
    }
    // Upper case sorts before lower case: "ForceRecreateCollider" leads the rest, "kOn..." ends it.
    EXPECT_EQ(11, EngineMessages::ForceRecreateCollider.GetMessageID());
    EXPECT_STREQ("kOnTilemapTileChanged", registry[60]->GetName());
    // IDs run from 0 to 61, so 62 is the first one past the end and must give null, as must a
    // negative ID.
    EXPECT_EQ(nullptr, GetEngineMessageByID(62));
    EXPECT_EQ(nullptr, GetEngineMessageByID(-1));
}

TEST_F(EngineMessageTest, DeclarationsKeepTheirFields)
{
    EXPECT_STREQ("OnTerrainChanged", EngineMessages::OnTerrainChanged.GetName());
    EXPECT_STREQ("TerrainChangedFlags", EngineMessages::OnTerrainChanged.GetScriptParameterName());
    EXPECT_EQ(&TypeRecords::PseudoType_int, EngineMessages::OnTerrainChanged.GetParameterType());
    EXPECT_EQ(nullptr, EngineMessages::OnLayersChanged.GetScriptParameterName());
    EXPECT_EQ(nullptr, EngineMessages::OnLayersChanged.GetParameterType());
    EXPECT_EQ(&TypeRecords::Component, EngineMessages::OnDidAddComponent.GetParameterType());
    EXPECT_EQ(13, EngineMessages::OnWillRenderObject.GetOptions());
    // Messages sharing an absent class share its record.
    EXPECT_NE(nullptr, EngineMessages::OnTriggerEnter.GetParameterType());
    EXPECT_EQ(EngineMessages::OnTriggerEnter.GetParameterType(), EngineMessages::OnTriggerStay.GetParameterType());
}

TEST_F(EngineMessageTest, DuplicatesAreReportedAndAllStayRegistered)
{
    // One duplicate declaration with the number of errors of each kind that it has to cause.
    struct Case
    {
        const char* label;
        const char* name;
        int32_t options;
        const Vuruz::Type* parameterType;
        const char* scriptParameterName;
        int optionsErrors;
        int definitionErrors;
    };
    // Parameter type and script name are compared separately, so "all different" gives two
    // definition errors besides the one for its options. The identical duplicate gives none, yet
    // it is still registered.
    const Case cases[] = {
        {"other options", "OnLayersChanged", kMessageDeliveredToScripts, nullptr, nullptr, 1, 0},
        {"other parameter", "OnLevelWasLoaded", 1, &TypeRecords::PseudoType_float, nullptr, 0, 1},
        {"other script name", "OnLevelWasLoaded", 1, &TypeRecords::PseudoType_int, "Level", 0, 1},
        {"all different", "OnApplicationQuit", 0, &TypeRecords::PseudoType_bool, "Flag", 1, 2},
        {"identical", "OnApplicationQuit", 1, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        {
            // Its lifetime is limited to the inner scope, because the size check behind that scope
            // relies on the destructor taking it out of the registry.
            EngineMessage duplicate(c.name, c.options, c.parameterType, c.scriptParameterName);
            // Joins the duplicate to the registry; without this the finalize below would not see
            // it.
            RunStaticInitializers();
            // Starts recording before the finalize, which is the step that logs the conflicts.
            LogRecorder log;
            FinalizeEngineMessages();

            EXPECT_EQ(c.optionsErrors, CountStartingWith(log, std::string(kConflictingOptions) + c.name));
            // The same count without the name proves that no other message was reported.
            EXPECT_EQ(c.optionsErrors, CountStartingWith(log, kConflictingOptions));
            EXPECT_EQ(c.definitionErrors, CountStartingWith(log, kConflictingDefinitions));
            if (c.optionsErrors > 0)
            {
                EXPECT_EQ(kLogModeError, log.ModeOf(kConflictingOptions));
                EXPECT_TRUE(HasExact(log, std::string(kConflictingOptions) + c.name));
            }
            if (c.definitionErrors > 0)
            {
                EXPECT_TRUE(HasExact(log, std::string(kConflictingDefinitions) + c.name +
                                              ". The parameter of one message has to be the same across all "
                                              "definitions of that message."));
            }

            // The 62 declared messages plus the duplicate: a conflict is reported but does not
            // drop either declaration.
            EXPECT_EQ(63u, GetEngineMessageRegistry().size());
            EXPECT_GE(duplicate.GetMessageID(), 0);
            EXPECT_NE(nullptr, GetEngineMessageByID(duplicate.GetMessageID()));
        }
        // The ended duplicate no longer lingers in the registry.
        EXPECT_EQ(62u, GetEngineMessageRegistry().size());
    }
    // Removing the last duplicate leaves the IDs of the finalize that included it, so they are
    // assigned anew.
    FinalizeEngineMessages();
}

TEST_F(EngineMessageTest, MessageJoinsOnlyWhenTheInitializersRun)
{
    EngineMessage late("OnTestLateMessage", kMessageMaskTracked, nullptr);
    EXPECT_EQ(62u, GetEngineMessageRegistry().size());
    // Until it has joined and a finalize has run, a message carries the ID -1.
    EXPECT_EQ(-1, late.GetMessageID());
    RunStaticInitializers();
    ASSERT_EQ(63u, GetEngineMessageRegistry().size());
    FinalizeEngineMessages();
    // The late message is mask-tracked, so it raises that group from 11 to 12.
    EXPECT_EQ(12, GetMaskTrackedMessageCount());
    // "OnTestLateMessage" sorts between "OnDidVelocityChange" and "OnTriggerStay".
    EXPECT_EQ(9, late.GetMessageID());
    // OnTriggerStay had ID 9 and moves up by one, so an ID must not be kept across a finalize that
    // adds messages.
    EXPECT_EQ(10, EngineMessages::OnTriggerStay.GetMessageID());
}
