/*
 * Lays a web view and a close button over the key window and takes both away when the button is
 * tapped. The two views live as long as the controller and are merely attached and detached, so
 * load can be called again after action. The controller is also the web view's delegate, which
 * lets it show an error page when a load fails.
 */
#include "PlatformDependent/iPhonePlayer/WebViewController.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Window.h"
#include "Runtime/Misc/PlayerFrame.h"
#include "Runtime/Misc/PlayerFrameState.h"

namespace
{
void SetStatusBarHidden(bool hidden)
{
    if (Application* application = Application::GetShared())
        application->SetStatusBarHidden(hidden);
}
} // namespace

// The web view spans y 16 to 448 and the button 448 to 480, so they meet without overlapping.
WebViewController::WebViewController()
    : m_webView(new WebView(CGRectMake(0, 16, 320, 432))),
      m_closeButton(new Button(Button::kTypeRoundedRect, CGRectMake(0, 448, 320, 32)))
{
    m_webView->SetBackgroundWhite(true);
    m_webView->SetScalesPageToFit(true);
    m_webView->SetDelegate(this);
    m_closeButton->SetTitle("Close", Button::kControlStateNormal);
    m_closeButton->AddTarget([this] { action(); }, Button::kControlEventTouchUpInside);
}

WebViewController::~WebViewController()
{
    // The delegate is cleared first, so that a web view kept alive by another owner cannot call
    // back into a destroyed controller.
    m_webView->SetDelegate(nullptr);
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    m_webView->Release();
    m_closeButton->Release();
}

void WebViewController::load(const std::string& url)
{
    // Without a key window nothing is attached, yet the status bar is still shown and the page
    // still requested.
    if (Window* window = Window::GetKeyWindow())
    {
        window->AddSubview(m_webView);
        window->AddSubview(m_closeButton);
    }
    SetStatusBarHidden(false);
    m_webView->LoadRequest(URLFromString(url));
}

void WebViewController::action()
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    SetStatusBarHidden(true);
    SetPlayerPause(kPlayerRunning, true);
}

void WebViewController::WebViewDidFailLoadWithError(WebView& webView, const std::string& localizedDescription)
{
    webView.LoadHTMLString(
        "<html><center><font size=+5 color='red'>An error occurred:<br>" + localizedDescription + "</font></center></html>",
        std::string());
}
