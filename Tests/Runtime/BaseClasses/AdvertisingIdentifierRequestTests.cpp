/*
 * A fake device and a fake clock stand in for the platform here, so the tests can decide whether
 * an identifier is available and how old a pending request is. They check when a request reads the
 * device, when it answers from stored values and when it keeps a listener waiting. Listeners
 * append their answers to one shared list, which makes the order of answers visible. The fakes
 * keep their state in file-level variables, so the fixture resets them and installs the fake
 * platform before each test.
 */
#include "Runtime/BaseClasses/AdvertisingIdentifierRequest.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// A fake device and clock.
double s_Now = 0.0;
// Counts refused reads too, since it is raised before the fake decides whether to answer.
int s_DeviceReads = 0;
bool s_DeviceAnswers = true;
const char* s_DeviceIdentifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";

// The identifier travels through the request object; the return value only says whether there was
// an answer.
bool FakeGetAdvertisingInfo(AdvertisingIdentifierRequest& request)
{
    ++s_DeviceReads;
    if (!s_DeviceAnswers)
        return false;
    request.SetAdvertisingInfo(s_DeviceIdentifier, true);
    return true;
}

double FakeTimeSinceStartup()
{
    return s_Now;
}

const AdvertisingIdentifierPlatform kFakePlatform = {&FakeGetAdvertisingInfo, &FakeTimeSinceStartup};

// One string per answer, as name:identifier:tracking:error. With no error text it ends in a colon,
// as in "l:STORED-ID:0:".
std::vector<std::string> s_Answers;

class RecordingListener : public IAdsIdListener
{
public:
    explicit RecordingListener(const char* name) : m_Name(name) {}
    void OnAdsIdReceived(const core::string& advertisingId, bool trackingEnabled,
                         const core::string& errorText) override
    {
        s_Answers.push_back(m_Name + ":" + advertisingId.c_str() + ":" + (trackingEnabled ? "1" : "0") + ":" +
                            errorText.c_str());
    }

private:
    std::string m_Name;
};

class AdvertisingIdentifierRequestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_Now = 0.0;
        s_DeviceReads = 0;
        s_DeviceAnswers = true;
        s_DeviceIdentifier = "6D92078A-8246-4BA4-AE5B-76104861E7DC";
        s_Answers.clear();
        SetAdvertisingIdentifierPlatform(&kFakePlatform);
    }
    // A null platform brings back the default device, so the fake does not leak into other tests.
    void TearDown() override { SetAdvertisingIdentifierPlatform(nullptr); }

    AdvertisingIdentifierRequest request;
};
} // namespace

TEST_F(AdvertisingIdentifierRequestTest, StartsEmpty)
{
    EXPECT_TRUE(request.GetAdvertisingIdentifier().empty());
    EXPECT_TRUE(request.GetErrorText().empty());
    EXPECT_EQ(request.GetAdvertisingIdentifier().get_memory_label(), kMemString);
    EXPECT_FALSE(request.IsTrackingEnabled());
    EXPECT_FALSE(request.IsRequestPending());
    EXPECT_EQ(request.GetRequestTime(), 0.0f);
    EXPECT_EQ(request.GetRequestState(), 0);
    EXPECT_EQ(request.GetWaitingListenerCount(), 0u);
}

TEST_F(AdvertisingIdentifierRequestTest, ListenersAreAnsweredInOrderAndForgotten)
{
    RecordingListener first("first");
    RecordingListener second("second");
    EXPECT_TRUE(RequestAdvertisingIdentifier(request, first));
    EXPECT_TRUE(RequestAdvertisingIdentifier(request, second));
    ASSERT_EQ(s_Answers.size(), 2u);
    EXPECT_EQ(s_Answers[0], "first:6D92078A-8246-4BA4-AE5B-76104861E7DC:1:");
    EXPECT_EQ(s_Answers[1], "second:6D92078A-8246-4BA4-AE5B-76104861E7DC:1:");
    EXPECT_EQ(request.GetWaitingListenerCount(), 0u);
    EXPECT_EQ(s_DeviceReads, 2); // every request without a pending one asks the device
}

TEST_F(AdvertisingIdentifierRequestTest, YoungPendingRequestIsAnsweredFromTheStoredValues)
{
    // The identifier and the tracking flag both differ from what the fake device reports, so each
    // answer shows its source.
    request.SetAdvertisingInfo("STORED-ID", false);
    // Pending since second 100, the time from which the ages below are counted.
    request.SetRequestPending(100.0f);
    RecordingListener listener("l");

    struct Case
    {
        double now;
        int deviceReads;
        const char* answer;
        bool stillPending;
    };
    // The cases share one request and their order matters: the last one reads the device and ends
    // the pending state that the first two depend on.
    const Case cases[] = {
        {130.0, 0, "l:STORED-ID:0:", true},                             // 30 seconds old
        {220.0, 0, "l:STORED-ID:0:", true},                             // exactly 120 seconds old still counts
        {221.0, 1, "l:6D92078A-8246-4BA4-AE5B-76104861E7DC:1:", false}, // 121 seconds: read again
    };
    for (const Case& c : cases)
    {
        s_Now = c.now;
        s_Answers.clear();
        s_DeviceReads = 0;
        EXPECT_TRUE(request.Request(listener));
        ASSERT_EQ(s_Answers.size(), 1u) << c.now;
        EXPECT_EQ(s_Answers[0], c.answer) << c.now;
        EXPECT_EQ(s_DeviceReads, c.deviceReads) << c.now;
        EXPECT_EQ(request.IsRequestPending(), c.stillPending) << c.now;
    }
}

TEST_F(AdvertisingIdentifierRequestTest, ListenersWaitWhileTheDeviceHasNoAnswer)
{
    RecordingListener first("first");
    RecordingListener second("second");
    s_DeviceAnswers = false;
    EXPECT_TRUE(request.Request(first));
    // Request returned true although nobody has been answered yet; the listener is merely queued.
    EXPECT_TRUE(s_Answers.empty());
    EXPECT_EQ(request.GetWaitingListenerCount(), 1u);

    s_DeviceAnswers = true;
    // Setting the text does not answer the waiting listener; it is delivered with the next
    // successful request, to both listeners.
    request.SetErrorText("late");
    EXPECT_TRUE(request.Request(second));
    ASSERT_EQ(s_Answers.size(), 2u);
    EXPECT_EQ(s_Answers[0], "first:6D92078A-8246-4BA4-AE5B-76104861E7DC:1:late");
    EXPECT_EQ(s_Answers[1], "second:6D92078A-8246-4BA4-AE5B-76104861E7DC:1:late");
    EXPECT_EQ(request.GetWaitingListenerCount(), 0u);
}

TEST_F(AdvertisingIdentifierRequestTest, StateOneAnswersButReportsFalse)
{
    RecordingListener listener("l");
    // In state 1 the listener still gets its answer and only the return value changes. State 2
    // below reports true again.
    request.SetRequestState(1);
    EXPECT_FALSE(request.Request(listener));
    EXPECT_EQ(s_Answers.size(), 1u);
    request.SetRequestState(2);
    EXPECT_TRUE(request.Request(listener));
}

namespace
{
// Asks again from inside its own answer, as a listener that wants a second look would.
class AskingAgainListener : public IAdsIdListener
{
public:
    // Keeps references only, so the request and the next listener must outlive this object.
    AskingAgainListener(AdvertisingIdentifierRequest& request, IAdsIdListener& next) : m_Request(request), m_Next(next)
    {
    }
    void OnAdsIdReceived(const core::string&, bool, const core::string&) override
    {
        s_Answers.push_back("again");
        // Asks just once. The flag is set before the nested call, so a further answer arriving
        // during that call would not ask again.
        if (!m_Asked)
        {
            m_Asked = true;
            m_Request.Request(m_Next);
        }
    }

private:
    AdvertisingIdentifierRequest& m_Request;
    IAdsIdListener& m_Next;
    bool m_Asked = false;
};
} // namespace

TEST_F(AdvertisingIdentifierRequestTest, ListenerMayAskAgainFromItsAnswer)
{
    RecordingListener later("later");
    RecordingListener after("after");
    AskingAgainListener asking(request, later);
    s_DeviceAnswers = false;
    request.Request(asking);
    // Two listeners are now queued, and the request for "last" below sets off the answers to both.
    request.Request(after);
    s_DeviceAnswers = true;
    s_DeviceIdentifier = "ID";
    RecordingListener last("last");
    request.Request(last);
    // The nested request made during "again" is answered before the outer round goes on, so
    // "later" comes ahead of "after", although "after" had been waiting longer.
    const std::vector<std::string> expected = {"again", "later:ID:1:", "after:ID:1:", "last:ID:1:"};
    EXPECT_EQ(s_Answers, expected);
    // Nobody is left in the queue or answered twice, even though the queue was in use when the
    // nested request came in.
    EXPECT_EQ(request.GetWaitingListenerCount(), 0u);
}

TEST_F(AdvertisingIdentifierRequestTest, DefaultDeviceHasNoIdentifier)
{
    SetAdvertisingIdentifierPlatform(nullptr);
    RecordingListener listener("l");
    EXPECT_TRUE(request.Request(listener));
    ASSERT_EQ(s_Answers.size(), 1u);
    // The default device lets the request finish at once, with an empty identifier, tracking off
    // and no error, instead of keeping the listener waiting.
    EXPECT_EQ(s_Answers[0], "l::0:");
}

TEST(AdvertisingIdentifierRequestGlobal, IsOneObject)
{
    // Compares addresses, so a function returning equal but separate objects would fail.
    EXPECT_EQ(&GetAdvertisingIdentifierRequest(), &GetAdvertisingIdentifierRequest());
}
