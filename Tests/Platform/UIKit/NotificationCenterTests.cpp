/*
 * Checks who a notification reaches, in what order, and what happens when observers change the
 * list while a post is under way. Callbacks append short tags to a list that is compared after
 * each post. Observers are plain addresses, so the fixture's integers serve only as distinct
 * identities.
 */
#include <string>
#include <vector>
#include "Tests/Platform/UIKit/UIKitTestSupport.h"

namespace
{
class NotificationCenterTest : public UIKitTest
{
protected:
    NotificationCenter& Center() { return NotificationCenter::GetDefault(); }
    std::vector<std::string> m_Calls;
    // Only the addresses matter, as observer keys; the values are never read.
    int m_A = 0, m_B = 0, m_C = 0, m_D = 0;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfTheNameInRegistrationOrderWithItsContents)
{
    const int sender = 0;
    Center().AddObserver(&m_A, "Ping",
                         [&](const Notification& note)
                         {
                             m_Calls.push_back("a");
                             EXPECT_EQ(note.name, "Ping");
                             EXPECT_EQ(note.object, &sender);
                             // Guards the lookup below, since at() throws for a missing key.
                             // Inside a lambda a failed assertion leaves the lambda only, not the
                             // test.
                             ASSERT_EQ(note.userInfo.count("value"), 1u);
                             EXPECT_EQ(std::any_cast<int>(note.userInfo.at("value")), 7);
                         });
    Center().AddObserver(&m_B, "Other", [&](const Notification&) { m_Calls.push_back("other"); });
    Center().AddObserver(&m_C, "Ping", [&](const Notification&) { m_Calls.push_back("c"); });
    Center().AddObserver(&m_B, "Ping", [&](const Notification&) { m_Calls.push_back("b"); });
    // A second add of the same observer and name is a second entry.
    Center().AddObserver(&m_C, "Ping", [&](const Notification&) { m_Calls.push_back("c again"); });

    Center().Post("Ping", &sender, {{"value", 7}});
    // Order follows the registration of each entry, not of the observer: m_B was first added for
    // "Other", yet its "Ping" entry comes after that of m_C.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a", "c", "b", "c again"}));
    EXPECT_EQ(Center().GetObserverCount("Ping"), 4u);

    // Without a name, every entry of the observer goes: both of m_C's are removed, taking the
    // count from 4 to 2.
    Center().RemoveObserver(&m_C);
    EXPECT_EQ(Center().GetObserverCount("Ping"), 2u);
    // With a name, only that entry goes, so m_B keeps its place under "Other".
    Center().RemoveObserver(&m_B, "Ping");
    EXPECT_EQ(Center().GetObserverCount("Other"), 1u);
    m_Calls.clear();
    Center().Post("Ping", &sender, {{"value", 7}});
    EXPECT_EQ(m_Calls, std::vector<std::string>{"a"});
}

TEST_F(NotificationCenterTest, ChangesDuringAPostTakeEffectAsObserversAreReached)
{
    Center().AddObserver(&m_A, "Ping",
                         [&](const Notification&)
                         {
                             m_Calls.push_back("a");
                             // m_B is next in line but not yet reached, so removing it now means
                             // this same post skips it.
                             Center().RemoveObserver(&m_B, "Ping");
                             Center().AddObserver(&m_D, "Ping",
                                                  [&](const Notification&) { m_Calls.push_back("late"); });
                         });
    Center().AddObserver(&m_B, "Ping", [&](const Notification&) { m_Calls.push_back("b"); });
    // Removing itself during its own call is safe, and it is not called again.
    Center().AddObserver(&m_C, "Ping",
                         [&](const Notification&)
                         {
                             m_Calls.push_back("c");
                             Center().RemoveObserver(&m_C, "Ping");
                         });

    // The observer added during this post is not called by it, so the log holds only "a" and "c".
    Center().Post("Ping", nullptr);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a", "c"}));
    m_Calls.clear();
    Center().Post("Ping", nullptr);
    // The first post's late observer is reached now; the one this post added is not.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"a", "late"}));
}
} // namespace
