#include "Modules/VuruzAnalytics/CrashReporting/PendingCrashUploadHandler.h"
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include "Modules/VuruzWebRequest/Public/VuruzWebRequest.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Logging/LogAssert.h"

PendingCrashUploadHandler* PendingCrashUploadHandler::Create(VuruzWebRequest* request, const core::string& pendingFile)
{
    return VZ_NEW(PendingCrashUploadHandler, kMemWebRequest)(request, pendingFile);
}

PendingCrashUploadHandler::PendingCrashUploadHandler(VuruzWebRequest* request, const core::string& pendingFile)
    : m_Request(request), m_PendingFile(pendingFile)
{
}

uint64_t PendingCrashUploadHandler::ReceiveData(const void*, uint64_t length)
{
    AddReceivedBytes(length);
    return length;
}

void PendingCrashUploadHandler::CompleteContent()
{
    SetComplete();
    const int64_t status = m_Request->GetResponseCode();
    if (status < 200 || status > 299 || m_PendingFile.empty())
        return;
    if (unlink(m_PendingFile.c_str()) == 0)
        PrintfConsole("CrashReporter: Successfully deleted pending crash report after sending it: %s\n", m_PendingFile.c_str());
    else
        PrintfConsole("CrashReporter: Failed to delete pending crash report after sending it: %s - Error: %s\n",
                      m_PendingFile.c_str(), strerror(errno));
}
