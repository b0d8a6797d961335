#pragma once

namespace VuruzEngine
{
namespace Analytics
{
class RestDownloader;

// Told once per transfer, on the thread that finishes the web request.
class IRestDownloaderListener
{
public:
    virtual void OnDownloadFinished(RestDownloader& downloader) = 0;
    virtual ~IRestDownloaderListener();
};
} // namespace Analytics
} // namespace VuruzEngine
