#include "Modules/VuruzWebRequest/Public/VuruzWebRequestAsyncOperation.h"
#include <algorithm>
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"

VuruzWebRequestAsyncOperation::VuruzWebRequestAsyncOperation(VuruzWebRequest* request)
    : AsyncOperation(kMemWebRequest), m_Request(request)
{
    if (m_Request != nullptr)
        m_Request->Retain();
}

VuruzWebRequestAsyncOperation::~VuruzWebRequestAsyncOperation()
{
    if (m_Request != nullptr)
        m_Request->Release();
}

bool VuruzWebRequestAsyncOperation::IsDone() const
{
    return m_Request == nullptr || m_Request->IsDone();
}

float VuruzWebRequestAsyncOperation::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const int handlers = (m_Request->GetUploadHandler() != nullptr ? 1 : 0) + (m_Request->GetDownloadHandler() != nullptr ? 1 : 0);
    if (handlers == 0)
        return 0.0f;
    const float progress = (m_Request->GetUploadProgress() + m_Request->GetDownloadProgress()) / static_cast<float>(handlers);
    return std::min(1.0f, std::max(0.0f, progress));
}

void VuruzWebRequestAsyncOperation::InvokeCompletionEvent()
{
    AsyncOperation::InvokeCompletionEvent();
    ReleaseRequest();
}

void VuruzWebRequestAsyncOperation::ReleaseRequest()
{
    if (VuruzWebRequest* request = m_Request)
    {
        m_Request = nullptr;
        request->Release();
    }
}
