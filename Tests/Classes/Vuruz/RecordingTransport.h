#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>
#include "Platform/WebConnections/WWWConnectionTransport.h"

// Writes down every call a connection makes, one line each, and serves an upload body in the
// pieces asked for.
class RecordingTransport : public WWWConnectionTransport
{
public:
    explicit RecordingTransport(std::string upload = std::string(), bool acceptCertificate = false)
        : m_Upload(std::move(upload)), m_AcceptCertificate(acceptCertificate)
    {
    }

    void OnResponseStatus(int32_t status) override { Add("status " + std::to_string(status)); }
    void OnResponseHeader(const char* name, const char* value) override { Add(std::string("header ") + name + ": " + value); }
    void OnResponseHeadersDone(int32_t expectedLength) override { Add("length " + std::to_string(expectedLength)); }
    void OnResponseData(const void* bytes, int32_t count, int32_t) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Body.append(static_cast<const char*>(bytes), static_cast<size_t>(count));
    }
    void OnConnectionFailed(int32_t code) override { Add("error " + std::to_string(code)); }
    void OnConnectionFinished() override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Events.push_back("finished");
        m_Finished = true;
        m_Changed.notify_all();
    }
    void OnBodyBytesSent(int64_t total) override { Add("progress " + std::to_string(total)); }
    const void* GetUploadChunk(uint32_t* length) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        const uint32_t capacity = *length;
        const size_t left = m_Upload.size() - m_UploadPosition;
        *length = static_cast<uint32_t>(left < capacity ? left : capacity);
        m_Events.push_back("upload " + std::to_string(*length));
        return *length > 0 ? m_Upload.data() + m_UploadPosition : nullptr;
    }
    void OnUploadChunkWritten(uint32_t taken) override
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_UploadPosition += taken;
        m_Events.push_back("consume " + std::to_string(taken));
    }
    int ValidateCertificateChain(const void*, uint32_t length) override
    {
        Add("certificate " + std::string(length > 0 ? "given" : "empty"));
        return m_AcceptCertificate ? 1 : 0;
    }

    bool WaitForFinished()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_Finished; });
    }
    std::vector<std::string> GetEvents()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Events;
    }
    std::string GetBody()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Body;
    }

private:
    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Events.push_back(event);
    }

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Events;
    std::string m_Body;
    std::string m_Upload;
    size_t m_UploadPosition = 0;
    bool m_AcceptCertificate;
    bool m_Finished = false;
};
