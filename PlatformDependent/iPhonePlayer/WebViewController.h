#pragma once
#include <string>
#include "Platform/UIKit/ViewController.h"
#include "Platform/UIKit/WebView.h"

class Button;

// A self-contained web page over the key window with a "Close" button; closing it resumes the
// player. Nothing in the player makes one; plug-ins may.
class WebViewController : public ViewController, public WebViewDelegate
{
public:
    WebViewController();

    // Shows the page and the button in the key window with the status bar, and loads the URL text.
    void load(const std::string& url);
    // The close button's action.
    void action();

    void WebViewDidStartLoad(WebView&) override {}
    void WebViewDidFinishLoad(WebView&) override {}
    void WebViewDidFailLoadWithError(WebView& webView, const std::string& localizedDescription) override;

    WebView* webView() const { return m_webView; }
    Button* closeButton() const { return m_closeButton; }

protected:
    ~WebViewController() override;

private:
    WebView* m_webView;
    Button* m_closeButton;
};
