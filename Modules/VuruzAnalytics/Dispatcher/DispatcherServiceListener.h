#pragma once
#include <cstdint>
#include "Runtime/Utilities/CoreString.h"
#include "Runtime/Utilities/DynamicArray.h"

// What the dispatcher service tells the analytics client. Everything but the request-finished
// notice arrives on the "CloudJob" worker.
class IDispatcherServiceListener
{
public:
    virtual void OnConfigDownloaded(const core::string& fileName, const core::string& etag, bool modified,
                                    uint32_t responseCode) = 0;
    // A null content is a read that failed.
    virtual void OnFileRead(const core::string& fileName, const core::string* content, bool read) = 0;
    // The dispatcher is idle while stopping; true when final events were queued.
    virtual bool SendDispatcherStats() = 0;
    virtual void OnRequestSending(const core::string& body, const core::string& url, uint32_t attempt) = 0;
    virtual void OnRequestFinished(const core::string& body, const core::string& url, uint32_t attempt,
                                   uint32_t responseCode) = 0;
    virtual void OnContainerReceived(const core::string& sessionHeader, const dynamic_array<core::string>& lines,
                                     const dynamic_array<uint32_t>& flags) = 0;
    virtual ~IDispatcherServiceListener();
};
