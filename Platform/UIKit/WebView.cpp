/*
 * Simulates page loads by queueing their outcome on the main run loop, so the delegate hears of a
 * load only after the call that began it has returned.
 */
#include "Platform/UIKit/WebView.h"
#include <cctype>
#include "Platform/UIKit/RunLoop.h"

std::string URLFromString(const std::string& text)
{
    const size_t colon = text.find(':');
    // The scheme must start with a letter: "a1:x" is returned unchanged, while "1a:x", ":x" and
    // "x" give an empty string.
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return std::string();
    for (size_t i = 0; i < colon; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return std::string();
    }
    for (const char c : text)
        if (std::isspace(static_cast<unsigned char>(c)))
            return std::string();
    return text;
}

WebView::WebView(const CGRect& frame) : View(frame)
{
}

void WebView::LoadRequest(const std::string& url)
{
    m_RequestURL = url;
    ++m_PendingLoads;
    // The queued task uses this view, so a reference is held until Finish.
    Retain();
    const bool failed = url.empty();
    RunLoop::GetMain().EnqueueMainQueue([this, failed] { Finish(failed); });
}

void WebView::LoadHTMLString(const std::string& html, const std::string&)
{
    m_HTML = html;
    ++m_PendingLoads;
    Retain();
    RunLoop::GetMain().EnqueueMainQueue([this] { Finish(false); });
}

void WebView::Finish(bool failed)
{
    // Lowered before the callbacks, so during the last pending load's callbacks IsLoading is
    // already false.
    --m_PendingLoads;
    if (m_Delegate != nullptr)
    {
        m_Delegate->WebViewDidStartLoad(*this);
        if (failed)
            m_Delegate->WebViewDidFailLoadWithError(*this, "unsupported URL");
        else
            m_Delegate->WebViewDidFinishLoad(*this);
    }
    // Comes last because it may destroy the view.
    Release();
}
