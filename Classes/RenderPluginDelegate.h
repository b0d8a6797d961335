#pragma once
#include <cstdint>
#include <vector>
#include "Platform/UIKit/UIObject.h"

struct Notification;
struct RenderingSurfaceParams;
struct VuruzDisplaySurfaceBase;

// The application's life-cycle notifications a listener can answer.
enum LifeCycleEvent : uint32_t
{
    kLifeCycleDidFinishLaunching = 1u << 0,
    kLifeCycleDidBecomeActive = 1u << 1,
    kLifeCycleWillResignActive = 1u << 2,
    kLifeCycleDidEnterBackground = 1u << 3,
    kLifeCycleWillEnterForeground = 1u << 4,
    kLifeCycleWillTerminate = 1u << 5,
};

// Whatever asks for the life-cycle notifications: it says which it answers, as an object answers
// selectors, and gets only those.
class LifeCycleListener
{
public:
    virtual ~LifeCycleListener() = default;
    virtual uint32_t GetAnsweredLifeCycleEvents() const { return 0; }
    virtual void OnLifeCycleEvent(LifeCycleEvent event, const Notification& notification);
};

// Adds the listener as observer of the platform notification of each event it answers; removing it
// drops all six.
void ShellRegisterLifeCycleListener(LifeCycleListener* listener);
void ShellUnregisterLifeCycleListener(LifeCycleListener* listener);

// A rendering plug-in's hooks into the main display: told when the display exists, around surface
// re-creation, when a frame is resolved, and of the life cycle.
class RenderPluginDelegate : public UIObject, public LifeCycleListener
{
public:
    // Optional hooks besides the life cycle.
    enum Hook : uint32_t
    {
        kHookBeforeMainDisplaySurfaceRecreate = 1u << 0,
        kHookAfterMainDisplaySurfaceRecreate = 1u << 1,
        kHookFrameResolved = 1u << 2,
    };

    // Keeps the surface and registers the delegate as a life-cycle listener.
    virtual void mainDisplayInited(VuruzDisplaySurfaceBase* surface);
    virtual uint32_t GetAnsweredHooks() const { return 0; }
    virtual void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams*) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onFrameResolved() {}

    VuruzDisplaySurfaceBase* mainDisplaySurface() const { return m_MainDisplaySurface; }

protected:
    ~RenderPluginDelegate() override;

private:
    VuruzDisplaySurfaceBase* m_MainDisplaySurface = nullptr;
    bool m_Registered = false;
};

// Forwards every call, in array order, to each delegate that answers it. The life-cycle
// notifications reach the delegates through their own registration, so the array answers none.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    // Retains the delegates.
    void setDelegateArray(const std::vector<RenderPluginDelegate*>& delegates);
    const std::vector<RenderPluginDelegate*>& delegateArray() const { return m_Delegates; }

    void mainDisplayInited(VuruzDisplaySurfaceBase* surface) override;
    uint32_t GetAnsweredHooks() const override;
    void onBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onFrameResolved() override;
    uint32_t GetAnsweredLifeCycleEvents() const override;
    void OnLifeCycleEvent(LifeCycleEvent event, const Notification& notification) override;

protected:
    ~RenderPluginArrayDelegate() override;

private:
    std::vector<RenderPluginDelegate*> m_Delegates;
};
