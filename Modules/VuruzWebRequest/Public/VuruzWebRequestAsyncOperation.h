#pragma once
#include "Runtime/Mono/AsyncOperation.h"

class VuruzWebRequest;

// What a script waits on for a sent request: done when the request is, and the completion event
// lets the request go.
class VuruzWebRequestAsyncOperation : public AsyncOperation
{
public:
    explicit VuruzWebRequestAsyncOperation(VuruzWebRequest* request);

    bool IsDone() const override;
    float GetProgress() const override;
    void InvokeCompletionEvent() override;
    VuruzWebRequest* GetRequest() const { return m_Request; }
    // Lets the request go (the completion event does so too).
    void ReleaseRequest();

protected:
    ~VuruzWebRequestAsyncOperation() override;

private:
    VuruzWebRequest* m_Request;
};
