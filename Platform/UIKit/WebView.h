#pragma once
#include <string>
#include "Platform/UIKit/View.h"

class WebView;

// What a web view tells its delegate about each load.
class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void WebViewDidStartLoad(WebView&) {}
    virtual void WebViewDidFinishLoad(WebView&) {}
    virtual void WebViewDidFailLoadWithError(WebView&, const std::string& localizedDescription)
    {
        (void)localizedDescription;
    }
};

// A web view (UIWebView) without a network: a load is accepted when the request is a URL with a
// scheme, and "finishes" on the next pass of the main run loop; anything else fails there with the
// platform's "unsupported URL". HTML text loads the same way. The delegate is not retained.
class WebView : public View
{
public:
    explicit WebView(const CGRect& frame);

    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }
    bool GetScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetBackgroundWhite(bool white) { m_BackgroundWhite = white; }
    bool IsBackgroundWhite() const { return m_BackgroundWhite; }

    // An empty URL stands for a request of a text that did not parse as a URL.
    void LoadRequest(const std::string& url);
    void LoadHTMLString(const std::string& html, const std::string& baseURL);

    const std::string& GetRequestURL() const { return m_RequestURL; }
    const std::string& GetHTML() const { return m_HTML; }
    bool IsLoading() const { return m_PendingLoads > 0; }

private:
    void Finish(bool failed);

    WebViewDelegate* m_Delegate = nullptr;
    std::string m_RequestURL;
    std::string m_HTML;
    int m_PendingLoads = 0;
    bool m_ScalesPageToFit = false;
    bool m_BackgroundWhite = false;
};

// URLWithString: the text when it has a scheme ("letters, digits, + - . then ':") and no spaces,
// else empty.
std::string URLFromString(const std::string& text);
