#pragma once
#include "Modules/VuruzWebRequest/Public/DownloadHandler.h"
#include "Runtime/Utilities/CoreString.h"

class VuruzWebRequest;

// Ends the upload of the previous run's native crash: the pending file goes only once the server
// answered with a 2xx, so a failed upload leaves it for the next start. Keeps no body.
class PendingCrashUploadHandler : public DownloadHandler
{
public:
    // The request holds the handler, so the handler never outlives it.
    static PendingCrashUploadHandler* Create(VuruzWebRequest* request, const core::string& pendingFile);

    uint64_t ReceiveData(const void*, uint64_t length) override;
    void ReceiveContentLength(uint64_t) override {}
    void CompleteContent() override;
    const uint8_t* GetData() const override { return nullptr; }
    uint64_t GetCapacity() const override { return GetReceivedBytes(); }
    uint64_t GetDataSize() const override { return GetReceivedBytes(); }
    float GetProgress() const override { return IsComplete() ? 1.0f : 0.5f; }

private:
    PendingCrashUploadHandler(VuruzWebRequest* request, const core::string& pendingFile);

    VuruzWebRequest* m_Request;
    core::string m_PendingFile;
};
