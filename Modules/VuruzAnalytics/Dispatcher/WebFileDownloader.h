#pragma once
#include "Modules/VuruzAnalytics/Dispatcher/RestFileDownloader.h"
#include "Modules/VuruzAnalytics/Dispatcher/WebRequestRestClient.h"

namespace VuruzEngine
{
namespace Analytics
{
// A file download with its own client: the configuration request. Only a completed 2xx response
// replaces the file.
class WebFileDownloader : public RestFileDownloader
{
public:
    explicit WebFileDownloader(IRestDownloaderListener* listener) : RestFileDownloader(listener) {}
    ~WebFileDownloader() override;

    using RestFileDownloader::Open;
    bool Open(const core::string& fileName, const core::string& path);
    WebRequestRestClient& GetClient() { return m_Client; }
    const core::string& GetFileName() const { return m_FileName; }
    // The request body, kept alive for the client.
    core::string& GetBody() { return m_Body; }

protected:
    bool ShouldKeep() const override;

private:
    WebRequestRestClient m_Client;
    core::string m_FileName;
    core::string m_Body;
};
} // namespace Analytics
} // namespace VuruzEngine
