/*
 * Checks which life-cycle notifications and hooks reach render plugin delegates, alone and behind
 * an array. The delegates append what they hear to one shared list, and the tests post
 * notifications, then compare that list's content and order. Registration comes with
 * mainDisplayInited, so posts before it go unheard.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Classes/RenderPluginDelegate.h"
#include "Platform/UIKit/ApplicationNotifications.h"
#include "Platform/UIKit/NotificationCenter.h"

namespace
{
// Kept outside the delegates, so it can still be read after their Release.
std::vector<std::string> s_Calls;

// Answers the event and hook masks it was built with and logs each call under its name, an event
// as its number: "a:event2".
class CountingDelegate : public RenderPluginDelegate
{
public:
    CountingDelegate(const char* name, uint32_t events, uint32_t hooks) : m_Name(name), m_Events(events), m_Hooks(hooks)
    {
    }
    uint32_t GetAnsweredLifeCycleEvents() const override { return m_Events; }
    uint32_t GetAnsweredHooks() const override { return m_Hooks; }
    void OnLifeCycleEvent(LifeCycleEvent event, const Notification&) override
    {
        s_Calls.push_back(m_Name + ":event" + std::to_string(event));
    }
    void onFrameResolved() override { s_Calls.push_back(m_Name + ":resolved"); }

private:
    std::string m_Name;
    uint32_t m_Events;
    uint32_t m_Hooks;
};

void PostAll()
{
    for (const char* name : {kUIApplicationDidFinishLaunchingNotification, kUIApplicationDidBecomeActiveNotification,
                             kUIApplicationWillResignActiveNotification, kUIApplicationDidEnterBackgroundNotification,
                             kUIApplicationWillEnterForegroundNotification, kUIApplicationWillTerminateNotification})
        NotificationCenter::GetDefault().Post(name, nullptr);
}

class RenderPluginDelegateTest : public ::testing::Test
{
protected:
    void SetUp() override { s_Calls.clear(); }
    // The default centre is shared by the whole process, so each test leaves it reset for the
    // next.
    void TearDown() override { NotificationCenter::GetDefault().Reset(); }
};
} // namespace

TEST_F(RenderPluginDelegateTest, ADelegateHearsOnlyWhatItAnswersAndNothingOnceUnregistered)
{
    CountingDelegate* delegate = new CountingDelegate("a", kLifeCycleDidBecomeActive | kLifeCycleWillTerminate, 0);
    PostAll();
    EXPECT_TRUE(s_Calls.empty());
    // The second call must not register the delegate again, or each event below would appear
    // twice.
    delegate->mainDisplayInited(nullptr);
    delegate->mainDisplayInited(nullptr);
    PostAll();
    // Of the six notifications posted, only the two in the mask arrive: 2 is did-become-active, 32
    // will-terminate.
    EXPECT_EQ((std::vector<std::string>{"a:event2", "a:event32"}), s_Calls);
    delegate->Release();
    s_Calls.clear();
    PostAll();
    EXPECT_TRUE(s_Calls.empty());
}

// Each delegate of an array gets each notification once, and hooks reach only those that answer.
TEST_F(RenderPluginDelegateTest, AnArrayForwardsInOrderWithoutDoubleNotifications)
{
    CountingDelegate* first = new CountingDelegate("first", kLifeCycleWillResignActive, RenderPluginDelegate::kHookFrameResolved);
    CountingDelegate* second = new CountingDelegate("second", kLifeCycleWillResignActive, 0);
    RenderPluginArrayDelegate* array = new RenderPluginArrayDelegate();
    array->setDelegateArray({first, second});
    // The array must hold its own references, since the test gives up its own before using it.
    first->Release();
    second->Release();
    array->mainDisplayInited(nullptr);
    NotificationCenter::GetDefault().Post(kUIApplicationWillResignActiveNotification, nullptr);
    array->onFrameResolved();
    EXPECT_EQ((std::vector<std::string>{"first:event4", "second:event4", "first:resolved"}), s_Calls);
    array->Release();
}
