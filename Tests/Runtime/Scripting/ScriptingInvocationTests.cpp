/*
 * Exercises calls from native into managed code: collecting arguments, choosing a receiver,
 * invoking, and reading the result or the exception. A test looks up a method or names it, adds
 * the arguments in parameter order, then invokes; the same invocation can be run again with the
 * arguments it holds. Results come back boxed from the general forms and as plain values from the
 * typed ones. An exception goes to the log, to the caller's slot or to both, depending on whether
 * a slot is passed and whether logging is on. Failures that should be reported, or stay silent,
 * are checked through CapturedLogRecords.
 */
#include <gtest/gtest.h>
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptionLogging.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/ScriptingBackend/ScriptingStrings.h"
#include "Tests/Runtime/Scripting/CapturedLogRecords.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestRuntime.h"

namespace
{
class ScriptingInvocationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureScriptingTestRuntime());
        ASSERT_NE(nullptr, CreateTestMonoManager(
                               {"VuruzEngine.dll", "VuruzEngine.CoreModule.dll", VUZ_SCRIPTING_TEST_IMAGE}, {0, 2, 0}));
    }
    void TearDown() override { DestroyTestMonoManager(); }

    // Finds a method by name and parameter count. The count has to match the managed declaration,
    // or the lookup finds nothing.
    static ScriptingMethodPtr Method(const char* name, int parameters)
    {
        return scripting_class_get_method_from_name(VO2ROD_CLASS(ScriptingTests_Calls), name, parameters);
    }
    // Reads the boxed value as 32 bits, so it fits only a non-null object that boxes an int32. A
    // 64-bit result needs its own cast.
    static int32_t Unboxed(ScriptingObjectPtr boxed) { return *static_cast<int32_t*>(scripting_object_unbox(boxed)); }
};

// Compares the whole mode for equality rather than testing a bit, so an ordinary error entry
// posted alongside is not counted.
size_t CountExceptionRecords(const CapturedLogRecords& log)
{
    size_t count = 0;
    for (const CapturedLogRecords::Record& record : log.Records())
        if (record.mode == kManagedExceptionLogMode)
            ++count;
    return count;
}
} // namespace

TEST_F(ScriptingInvocationTest, ArgumentsArriveInParameterOrderAndResultsAreBoxed)
{
    ScriptingInvocation add(Method("Add", 2));
    add.AddInt(40);
    add.AddInt(2);
    ScriptingObjectPtr result = add.Invoke();
    ASSERT_NE(nullptr, result);
    EXPECT_EQ(42, Unboxed(result));
    // The second run adds no arguments: 40 and 2 are still held from before, and the sum is 42
    // again.
    EXPECT_EQ(42, add.InvokeReturningInt());
    // The list is built before the loop starts, so the three calls are made first and their boxed
    // results are compared afterwards.
    for (ScriptingObjectPtr forwarded : {add.InvokeChecked(), add.InvokeForwarder(), add.InvokeForwarder2()})
    {
        ASSERT_NE(nullptr, forwarded);
        EXPECT_EQ(42, Unboxed(forwarded));
    }

    ScriptingInvocation greet(Method("Greet", 1));
    greet.AddString("vuruz");
    EXPECT_EQ("hello vuruz", ScriptingStringToCppString(greet.InvokeReturningString()));

    // Zero is the edge value: it is not positive, so true is expected for 5 alone.
    for (int32_t value : {5, 0, -5})
    {
        ScriptingInvocation positive(Method("IsPositive", 1));
        positive.AddInt(value);
        EXPECT_EQ(value > 0, positive.InvokeReturningBool()) << value;
    }
}

TEST_F(ScriptingInvocationTest, EveryArgumentKindReachesItsParameter)
{
    ScriptingArrayPtr array = scripting_array_new(VO2ROD_CLASS(System_Int32), 4, 3);
    // The arguments go in by position, so the order of the Add calls below must follow the
    // parameter list of Mixed. Swapping two of them would hand a value to a parameter of another
    // type.
    ScriptingInvocation mixed(Method("Mixed", 8));
    mixed.AddBoolean(true);
    mixed.AddFloat(0.5f);
    // Bit 40 lies outside 32 bits, so an argument cut to an int would arrive as 0.
    mixed.AddInt64(int64_t(1) << 40);
    mixed.AddIntPtr(reinterpret_cast<void*>(0x1234));
    // All 64 bits are set, a value that a signed reading would turn into -1.
    mixed.AddUInt64(~uint64_t(0));
    mixed.AddEnum(7);
    mixed.AddObject(scripting_object_new(VO2ROD_CLASS(System_Object)));
    mixed.AddArray(array);
    ScriptingObjectPtr result = mixed.Invoke();
    ASSERT_NE(nullptr, result);
    // The result is a boxed int64, which is why Unboxed is not used here.
    EXPECT_EQ(11111111, *static_cast<int64_t*>(scripting_object_unbox(result)));
    EXPECT_TRUE(mixed.GetBooleanAt(0));
    EXPECT_EQ(8, mixed.GetCount());

    int32_t written = 0;
    ScriptingInvocation out(Method("WriteOut", 2));
    out.AddInt(14);
    // The managed method writes through this address, so the variable must live until Invoke has
    // returned. With 14 going in, 42 is expected in it.
    out.AddOutArgument(&written);
    out.Invoke();
    EXPECT_EQ(42, written);
}

TEST_F(ScriptingInvocationTest, InstanceAndValueReceivers)
{
    ScriptingObjectPtr counter = scripting_object_new(VO2ROD_CLASS(ScriptingTests_Counter));
    ScriptingInvocation byName(counter, "Add");
    byName.AddInt(3);
    EXPECT_EQ(3, byName.InvokeReturningInt());
    // The receiver keeps its state between runs: 3 is added a second time and the total goes from
    // 3 to 6. The field read below shows that it was this very object that changed, not a copy.
    EXPECT_EQ(6, byName.InvokeReturningInt());
    EXPECT_EQ(6, reinterpret_cast<ScriptingTests_Counter*>(counter)->total);

    ScriptingTests_Pair pair = {20, 22};
    ScriptingInvocation sum(scripting_class_get_method_from_name(VO2ROD_CLASS(ScriptingTests_Pair), "Sum", 0));
    // A method of a value type gets the address of the struct itself, without boxing. The pair
    // must stay alive for the call, which sums 20 and 22.
    sum.SetTargetValue(&pair);
    EXPECT_EQ(42, sum.InvokeReturningInt());

    ScriptingInvocation byClass(VO2ROD_CLASS(ScriptingTests_Calls), "Add");
    // The constructor that takes a class and a name gets no parameter count, yet must arrive at
    // the same method as the lookup with a count of 2.
    EXPECT_EQ(Method("Add", 2), byClass.method());
}

TEST_F(ScriptingInvocationTest, TwelveArgumentsFitAndAThirteenthIsRefusedWithALog)
{
    ScriptingInvocation sum(Method("Sum12", 12));
    // Adds 1 to 12, whose sum is 78. That figure is used at the end to show that the refused
    // arguments overwrote nothing.
    for (int32_t i = 1; i <= 12; ++i)
        sum.AddInt(i);
    CapturedLogRecords log;
    // Four kinds of argument are tried on the full list, as each Add form has to refuse on its
    // own. Each refusal posts one entry and leaves the count at 12.
    sum.AddInt(1000);
    sum.AddObject(nullptr);
    sum.AddBoolean(true);
    sum.AddString("ignored");
    EXPECT_EQ(12, sum.GetCount());
    ASSERT_EQ(4u, log.Records().size());
    for (const CapturedLogRecords::Record& record : log.Records())
    {
        EXPECT_EQ("A scripting invocation takes at most 12 arguments; the 13th was not added.", record.message);
        EXPECT_NE(0, record.mode & kLogModeError);
    }
    // The twelve that fit are intact.
    EXPECT_EQ(78, sum.InvokeReturningInt());
}

TEST_F(ScriptingInvocationTest, ACopyOwnsItsValueSlotsAndSharesItsReferences)
{
    ScriptingObjectPtr object = scripting_object_new(VO2ROD_CLASS(System_Object));
    ScriptingArguments source;
    source.AddInt(41);
    source.AddObject(object);
    source.AddBoolean(true);
    ScriptingArguments copy(source);
    ASSERT_EQ(3, copy.GetCount());
    // An int is stored inside the argument list and passed by address. A copy that kept the
    // source's address would read the source's slot, and a dangling one once the source is gone.
    EXPECT_NE(source.GetArgumentAt(0), copy.GetArgumentAt(0));
    EXPECT_EQ(41, *static_cast<int32_t*>(copy.GetArgumentAt(0)));
    // An object argument is the reference itself, so both lists hold the same pointer.
    EXPECT_EQ(static_cast<void*>(object), copy.GetArgumentAt(1));
    EXPECT_TRUE(copy.GetBooleanAt(2));
    EXPECT_NE(source.GetArgumentAt(2), copy.GetArgumentAt(2));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(source.GetTypeAt(i), copy.GetTypeAt(i));

    // Assignment replaces what was there; self-assignment keeps everything.
    ScriptingArguments assigned;
    // Four arguments are put in before a list of three is assigned, so the count has to shrink
    // from 4 to 3 and the old first value 1 has to give way to 41.
    assigned.AddInt(1);
    assigned.AddInt(2);
    assigned.AddInt(3);
    assigned.AddInt(4);
    assigned = source;
    EXPECT_EQ(3, assigned.GetCount());
    EXPECT_EQ(41, *static_cast<int32_t*>(assigned.GetArgumentAt(0)));
    ScriptingArguments& alias = assigned;
    // Both sides are the same object here. Clearing the target before reading the source would
    // lose the arguments, so count, reference and value are checked again.
    assigned = alias;
    EXPECT_EQ(3, assigned.GetCount());
    EXPECT_EQ(static_cast<void*>(object), assigned.GetArgumentAt(1));
    EXPECT_EQ(41, *static_cast<int32_t*>(assigned.GetArgumentAt(0)));
    // The slot still belongs to the assigned list and not to the source it was filled from.
    EXPECT_NE(source.GetArgumentAt(0), assigned.GetArgumentAt(0));
}

TEST_F(ScriptingInvocationTest, CheckComparesCountsAndAdjustDropsTheExtraArguments)
{
    ScriptingInvocation positive(Method("IsPositive", 1));
    positive.AddInt(3);
    // One argument more than IsPositive takes.
    positive.AddInt(99);
    CapturedLogRecords log;
    // A count mismatch is answered with false, and InvokeIfValid then returns null without running
    // the method. Neither of them posts to the log.
    EXPECT_FALSE(positive.Check());
    EXPECT_TRUE(log.Records().empty());
    EXPECT_EQ(nullptr, positive.InvokeIfValid());
    positive.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(1, positive.GetCount());
    EXPECT_TRUE(positive.Check());
    EXPECT_TRUE(positive.InvokeReturningBool());
    EXPECT_TRUE(log.Records().empty());

    // Fewer arguments than parameters are left as they are.
    ScriptingInvocation add(Method("Add", 2));
    add.AddInt(1);
    // The return value is 2, the parameter count of the method, even though just one argument is
    // held. Nothing is added to make up the difference.
    EXPECT_EQ(2, add.AdjustArgumentCount(add.method()));
    EXPECT_EQ(1, add.GetCount());
    EXPECT_FALSE(add.MatchesParameterCount(add.method()));
}

TEST_F(ScriptingInvocationTest, AMissingMethodIsReportedByTheCheckedForms)
{
    CapturedLogRecords log;
    // Creating an invocation for an unknown name succeeds and leaves the method null, so the
    // failure shows only when it is checked or invoked.
    ScriptingInvocation missing(VO2ROD_CLASS(ScriptingTests_Calls), "DoesNotExist");
    EXPECT_EQ(nullptr, missing.method());
    EXPECT_EQ(nullptr, missing.InvokeIfValid());
    // The cast picks the constructor that takes an object; a bare nullptr would fit the one that
    // takes a class as well.
    ScriptingInvocation noObject(static_cast<ScriptingObjectPtr>(nullptr), "Add");
    EXPECT_EQ(nullptr, noObject.InvokeIfValid());
    EXPECT_EQ((std::vector<std::string>{"Failed to call function because it was null",
                                        "Failed to call function because it was null"}),
              log.Messages());
}

// A throwing method invoked without a slot: one entry with the managed message, the class name, the
// exception mode, no native file and line -1; the log context travels with it.
TEST_F(ScriptingInvocationTest, AnExceptionWithoutASlotIsLoggedOnceWithItsManagedText)
{
    CapturedLogRecords log;
    ScriptingInvocation thrower(Method("Throw", 1));
    thrower.AddString("boom at frame 7");
    thrower.SetLogContext(1234);
    // The null result alone does not tell a caller that the method threw, as no slot is passed.
    // The log entry is the sole sign of it.
    EXPECT_EQ(nullptr, thrower.Invoke());
    ASSERT_EQ(1u, log.Records().size());
    const CapturedLogRecords::Record& record = log.Records()[0];
    EXPECT_EQ("InvalidOperationException: boom at frame 7", record.message);
    EXPECT_EQ("InvalidOperationException", record.extraText);
    EXPECT_EQ(0x420100, record.mode);
    EXPECT_EQ("currently not available on vo2rod", record.file);
    EXPECT_EQ(-1, record.line);
    EXPECT_EQ(0, record.errorNum);
    EXPECT_EQ(1234, record.instanceID);
    EXPECT_TRUE(record.sendToLogCallbacks);
    // The managed trace names the throwing method.
    EXPECT_NE(std::string::npos, record.stacktrace.find("ScriptingTests.Calls.Throw")) << record.stacktrace;
    EXPECT_NE(std::string::npos, record.strippedStacktrace.find("ScriptingTests.Calls.Throw"));
}

TEST_F(ScriptingInvocationTest, AnExceptionInTheCallersSlotWithLoggingOffPostsNothing)
{
    CapturedLogRecords log;
    ScriptingInvocation thrower(Method("Throw", 1));
    thrower.AddString("handled");
    thrower.SetLogException(false);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(nullptr, thrower.Invoke(&exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("InvalidOperationException", scripting_class_get_name(scripting_object_get_class(exception)));
    EXPECT_TRUE(log.Records().empty());
    for (auto invoke : {&ScriptingInvocation::InvokeForwarder, &ScriptingInvocation::InvokeForwarder2})
    {
        // Reset before each round, so that an exception left from the call before can't satisfy
        // the check below.
        exception = nullptr;
        EXPECT_EQ(nullptr, (thrower.*invoke)(&exception));
        EXPECT_NE(nullptr, exception);
    }
    EXPECT_TRUE(log.Records().empty());

    // The typed forms give false and 0 after an exception.
    ScriptingInvocation number(Method("ThrowReturningInt", 1));
    number.AddInt(1);
    number.SetLogException(false);
    // 0 and false are also ordinary results, so a caller has to look at the slot to tell them from
    // a failure.
    EXPECT_EQ(0, number.InvokeReturningInt(&exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_FALSE(number.InvokeReturningBool(&exception));
    EXPECT_TRUE(log.Records().empty());

    // A later successful call clears the slot.
    ScriptingInvocation add(Method("Add", 2));
    add.AddInt(1);
    add.AddInt(1);
    // The slot still holds the exception of the call before. A success must write null into it, so
    // callers can reuse one variable without resetting it.
    EXPECT_EQ(2, add.InvokeReturningInt(&exception));
    EXPECT_EQ(nullptr, exception);
}

TEST_F(ScriptingInvocationTest, ASlotWithLoggingOnGetsTheExceptionAndTheLog)
{
    CapturedLogRecords log;
    ScriptingInvocation number(Method("ThrowReturningInt", 1));
    number.AddInt(1);
    ScriptingExceptionPtr exception = nullptr;
    // Passing a slot does not turn logging off; that takes SetLogException(false). Here the
    // exception is delivered and logged, and logged once only.
    EXPECT_EQ(0, number.InvokeReturningInt(&exception));
    EXPECT_NE(nullptr, exception);
    EXPECT_EQ(1u, CountExceptionRecords(log));
}
