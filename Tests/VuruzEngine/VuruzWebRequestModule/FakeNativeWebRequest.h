#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "Tests/Fixtures/Scripting/InternalCallSlot.h"

// The engine side of one web request and its handlers, under the real internal-call names: it
// records the configuration calls and answers the code, headers and body a test sets. done is
// published by whichever thread plays the transport.
struct FakeWebRequestState
{
    int created = 0;
    int released = 0;
    int aborted = 0;
    int setUrlCalls = 0;
    int setMethodCalls = 0;
    int32_t method = -1;
    std::string customMethod;
    std::string url;
    int32_t answerCode = 0; // what the configuration calls return
    bool sent = false;
    bool beginReturnsNull = false;
    std::atomic<bool> done{false};
    std::atomic<int> donePolls{0};
    int32_t error = 0;
    int64_t responseCode = 0;
    std::string contentType;
    std::vector<uint8_t> body;
    std::string cacheName;
    uint32_t hash[4] = {0, 0, 0, 0};
    uint32_t crc = 0;
    int bundleLoads = 0;
    int memoryBundleLoads = 0;
    bool uploadCreatedWithNull = false;
};

class FakeNativeWebRequest
{
public:
    FakeNativeWebRequest();
    ~FakeNativeWebRequest();
    FakeNativeWebRequest(const FakeNativeWebRequest&) = delete;
    FakeNativeWebRequest& operator=(const FakeNativeWebRequest&) = delete;

    FakeWebRequestState& State();
    // The transfer ended: the status, an error code (10 for >= 400, as the transport sets) and the body.
    void Finish(int64_t responseCode, const std::string& contentType, const std::vector<uint8_t>& body);

private:
    struct Slots;
    std::unique_ptr<Slots> m_Slots;
};
