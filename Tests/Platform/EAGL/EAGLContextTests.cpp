/*
 * Checks that the current context is kept per thread, and that opening the display in the
 * background works together with creating contexts. Contexts are made with Create and deleted by
 * the caller, and deleting the current one leaves the thread with none.
 */
#include <gtest/gtest.h>
#include <thread>
#include "Platform/EAGL/EAGLContext.h"

namespace
{
TEST(EAGLContextTest, CurrentContextBelongsToTheCallingThread)
{
    EAGLContext* context = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(EAGLContext::kEAGLRenderingAPIOpenGLES3, context->GetAPI());
    ASSERT_TRUE(EAGLContext::SetCurrentContext(context));
    EXPECT_EQ(context, EAGLContext::CurrentContext());

    // It starts out as the main thread's context, so the null expected later can only have come
    // from the other thread.
    EAGLContext* seenOnOtherThread = context;
    EAGLContext* madeOnOtherThread = nullptr;
    bool madeCurrent = false;
    std::thread other([&] {
        seenOnOtherThread = EAGLContext::CurrentContext();
        madeOnOtherThread = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3, context);
        madeCurrent = madeOnOtherThread != nullptr && EAGLContext::SetCurrentContext(madeOnOtherThread);
        // The thread lets go of its context before it ends, so that the main thread can delete it.
        EAGLContext::SetCurrentContext(nullptr);
    });
    other.join();
    EXPECT_EQ(nullptr, seenOnOtherThread);
    EXPECT_TRUE(madeCurrent);
    EXPECT_EQ(context, EAGLContext::CurrentContext());

    delete madeOnOtherThread;
    delete context;
    // The deleted context was still current here, and deleting it has to clear that as well.
    EXPECT_EQ(nullptr, EAGLContext::CurrentContext());
}

// Each case runs in a process of its own: here the display is not open yet.
TEST(EAGLContextTest, ADisplayOpenedInTheBackgroundServesTheFirstContext)
{
    EAGLContext::BeginOpeningDisplay();
    // Asking twice in a row, and once more below when the display is already in use, must do no
    // harm.
    EAGLContext::BeginOpeningDisplay();
    // Clearing the current context needs no display, opened or not.
    bool cleared = false;
    // The clear runs on another thread while this one may still be waiting for the display inside
    // Create.
    std::thread other([&] { cleared = EAGLContext::SetCurrentContext(nullptr); });
    EAGLContext* context = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES3);
    other.join();
    EXPECT_TRUE(cleared);
    ASSERT_NE(nullptr, context);
    EXPECT_TRUE(EAGLContext::SetCurrentContext(context));
    EAGLContext::BeginOpeningDisplay();
    EAGLContext* second = EAGLContext::Create(EAGLContext::kEAGLRenderingAPIOpenGLES2, context);
    EXPECT_NE(nullptr, second);
    delete second;
    delete context;
}
} // namespace
