#pragma once
#include <any>
#include <functional>
#include <map>
#include <string>
#include "Platform/UIKit/UIObject.h"

class Application;
class Window;
typedef std::map<std::string, std::any> LaunchOptions;

// The application's life-cycle callbacks; every default does what an object without the method would.
class ApplicationDelegate : public UIObject
{
public:
    // The delegate's window; the system presents alerts on its root view controller.
    virtual Window* GetWindow() const { return nullptr; }
    virtual bool WillFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
    virtual bool DidFinishLaunchingWithOptions(Application&, const LaunchOptions&) { return true; }
    virtual void DidBecomeActive(Application&) {}
    virtual void WillResignActive(Application&) {}
    virtual void DidEnterBackground(Application&) {}
    virtual void WillEnterForeground(Application&) {}
    virtual void WillTerminate(Application&) {}
    virtual void DidReceiveMemoryWarning(Application&) {}
    virtual void DidReceiveLocalNotification(Application&, const std::any& notification) { (void)notification; }
    virtual bool OpenURL(Application&, const std::string& url, const std::map<std::string, std::any>& options)
    {
        (void)url;
        (void)options;
        return false;
    }
    virtual void HandleEventsForBackgroundURLSession(Application&, const std::string& identifier,
                                                     std::function<void()> completionHandler)
    {
        (void)identifier;
        (void)completionHandler;
    }
};

// The device finds the delegate class by name: classes register a factory under their name. A second
// registration of a name replaces the first.
void RegisterApplicationDelegateClass(const std::string& name, std::function<ApplicationDelegate*()> factory);
// A new delegate of the named class (the caller holds its reference), or null for an unknown name.
ApplicationDelegate* CreateApplicationDelegate(const std::string& name);
