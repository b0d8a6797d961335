#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

namespace VuruzEngine
{
namespace Analytics
{
// What the dispatcher tells the dispatcher service. Stopping and the container notice come on the
// "CloudJob" worker, the request notices on the worker (sending) and the web request's thread
// (finished).
class IDataDispatcherListener
{
public:
    // The dispatcher is idle while stopping; true when final events were queued.
    virtual bool OnDispatcherStopping() = 0;
    virtual void OnRequestSending(const core::string& body, const core::string& url, uint32_t attempt) = 0;
    virtual void OnRequestFinished(const core::string& body, const core::string& url, uint32_t attempt,
                                   uint32_t responseCode) = 0;
    virtual void OnContainerReceived(const core::string& sessionHeader, const dynamic_array<core::string>& lines,
                                     const dynamic_array<uint32_t>& flags) = 0;
    virtual ~IDataDispatcherListener();
};
} // namespace Analytics
} // namespace VuruzEngine
