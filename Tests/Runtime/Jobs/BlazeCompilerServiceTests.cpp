/*
 * Covers a table that maps function names to addresses: its initial entry, replacement, growth and
 * the instance shared by the process. It also checks the text built for an abort and that aborting
 * outside a guarded job ends the process.
 */
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Jobs/BlazeCompilerService.h"

namespace
{
// These are never called; only their addresses serve as table values.
void FunctionA() {}
void FunctionB() {}
const void* AddressOf(void (*f)()) { return reinterpret_cast<const void*>(f); }
} // namespace

TEST(BlazeCompilerService, StartsWithAbortOnlyAndKeepsLaterFunctionOfSameName)
{
    BlazeCompilerService service;
    EXPECT_EQ(1u, service.GetFunctionTable().size());
    EXPECT_EQ(reinterpret_cast<const void*>(&BlazeAbort), service.Find("blaze_abort"));
    EXPECT_TRUE(service.GetSecondaryTable().empty());

    service.AddFunction("Vuruz.Debug::Log", AddressOf(&FunctionA));
    // Adding a known name replaces the address and makes no new entry, so the size stays at 2:
    // blaze_abort and this one.
    service.AddFunction("Vuruz.Debug::Log", AddressOf(&FunctionB));
    EXPECT_EQ(2u, service.GetFunctionTable().size());
    EXPECT_EQ(AddressOf(&FunctionB), service.Find("Vuruz.Debug::Log"));
    EXPECT_EQ(nullptr, service.Find("missing"));
}

TEST(BlazeCompilerService, Insertion43GrowsTableTo128Buckets)
{
    BlazeCompilerService service; // one entry already present
    // Adds f1 to f41, which makes 42 entries together with blaze_abort. They still fit in 64
    // buckets; the next one doubles the table.
    for (int i = 1; i < 42; ++i)
        service.AddFunction(("f" + std::to_string(i)).c_str(), AddressOf(&FunctionA));
    EXPECT_EQ(42u, service.GetFunctionTable().size());
    EXPECT_EQ(64u, service.GetFunctionTable().bucket_count());
    service.AddFunction("f42", AddressOf(&FunctionB));
    EXPECT_EQ(128u, service.GetFunctionTable().bucket_count());
    // Growth must not lose or mix up entries, so each older name is looked up again afterwards.
    for (int i = 1; i < 42; ++i)
        EXPECT_EQ(AddressOf(&FunctionA), service.Find(("f" + std::to_string(i)).c_str()));
    EXPECT_EQ(AddressOf(&FunctionB), service.Find("f42"));
}

TEST(BlazeCompilerService, ProcessServiceIsSharedThroughObserverAdapter)
{
    BlazeCompilerService::AddFunctionToService("Vuruz.Test::Call", AddressOf(&FunctionA));
    // The static call and Create reach the same service, so the function added above is found
    // here.
    EXPECT_EQ(AddressOf(&FunctionA), BlazeCompilerService::Create().Find("Vuruz.Test::Call"));
    EXPECT_NE(nullptr, BlazeCompilerService::Create().Find("blaze_abort"));
}

TEST(BlazeCompilerService, AbortMessageText)
{
    EXPECT_STREQ("NullReferenceException: oops\nThis Exception was thrown from a job compiled with Blaze, which has "
                 "limited exception support. Turn off blaze (Jobs -> Enable Blaze Compiler) to inspect full "
                 "exceptions & stacktraces.",
                 FormatBlazeAbortMessage("NullReferenceException", "oops").c_str());
}

TEST(BlazeCompilerServiceDeathTest, AbortWithoutSavedContextEndsProcess)
{
    // The death test runs this in a child process, so the abort does not take the test program
    // with it.
    EXPECT_DEATH(BlazeAbort("E", "m"), "");
}
