/*
 * Ties a file download to a client it owns, and accepts the result only for a response code from
 * 200 to 299 that the base class also accepts.
 */
#include "Modules/VuruzAnalytics/Dispatcher/WebFileDownloader.h"

namespace VuruzEngine
{
namespace Analytics
{
WebFileDownloader::~WebFileDownloader()
{
    // Ends the transfer while the members it uses still exist.
    m_Client.Abort();
    m_Client.Cleanup();
}

bool WebFileDownloader::Open(const core::string& fileName, const core::string& path)
{
    m_FileName = fileName;
    m_Client.SetDownloader(this);
    return RestFileDownloader::Open(path);
}

bool WebFileDownloader::ShouldKeep() const
{
    const uint32_t code = m_Client.GetResponseCode();
    return code >= 200 && code <= 299 && RestFileDownloader::ShouldKeep();
}
} // namespace Analytics
} // namespace VuruzEngine
