#pragma once
#include "Modules/VuruzAnalytics/Dispatcher/RestDownloader.h"
#include "Runtime/Utilities/CoreString.h"

namespace VuruzEngine
{
namespace Analytics
{
// Keeps a response as a file. The bytes are gathered first and replace the file atomically only
// once the transfer completed whole and the response is one to keep, so an error page or a cut
// transfer leaves the last good file as it was.
class RestFileDownloader : public RestDownloader
{
public:
    explicit RestFileDownloader(IRestDownloaderListener* listener = nullptr) : RestDownloader(listener) {}

    // Makes the file's folder with its parents; false when it cannot.
    virtual bool Open(const core::string& path);
    uint64_t OnReceiveData(const void* data, uint64_t length) override;
    void OnContentLength(uint64_t length) override;
    void OnComplete() override;
    void OnFail() override;

    const core::string& GetPath() const { return m_Path; }
    bool WasWritten() const { return m_Written; }

protected:
    // Whether the completed response replaces the file: here, when the announced length arrived.
    virtual bool ShouldKeep() const;

private:
    core::string m_Path;
    core::string m_Bytes;
    uint64_t m_ExpectedLength = 0;
    bool m_Opened = false;
    bool m_Written = false;
};
} // namespace Analytics
} // namespace VuruzEngine
