#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include "Platform/UIKit/UIObject.h"

class DisplayConnection;
class Screen;
struct Notification;
struct RenderingSurfaceParams;

// The registry of displays: follows screens connecting and disconnecting, tells the engine which
// screens exist (at most 8), and fans frame start, frame end and present out to every display with a
// surface. Made by Initialize at launch, reached through Instance. Main thread only.
class DisplayManager : public UIObject
{
public:
    static void Initialize();
    static DisplayManager* Instance();
    // Tests: tears every display down and forgets the singleton.
    static void DestroyForTests();

    void registerScreen(Screen* screen);
    // Null for an unknown screen.
    DisplayConnection* display(Screen* screen) const;
    bool displayAvailable(Screen* screen) const { return display(screen) != nullptr; }
    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    size_t displayCount() const { return m_Displays.size(); }

    // Only displays with a surface, in registration order.
    void enumerateDisplays(const std::function<void(DisplayConnection*)>& block) const;
    void enumerateNonMainDisplays(const std::function<void(DisplayConnection*)>& block) const;
    void startFrameRendering();
    void endFrameRendering();
    void present();
    void updateDisplayListCacheInVuruz();

    void screenDidConnect(const Notification& notification);
    void screenDidDisconnect(const Notification& notification);

protected:
    DisplayManager();
    ~DisplayManager() override;

private:
    struct Entry
    {
        Screen* screen;
        DisplayConnection* connection;
    };
    std::vector<Entry> m_Displays;
    DisplayConnection* m_MainDisplay = nullptr;
};

// The engine's calls into the displays.
int32_t ShellDisplayCount();
void ShellDisplaySystemSize(Screen* screen, int32_t* width, int32_t* height);
void ShellDisplayRenderingSize(Screen* screen, int32_t* width, int32_t* height);
int32_t ShellMainDisplayIndex();
void ShellStartFrameRendering();
void ShellDestroyDisplayRenderBuffers();
void ShellDeferredRequestNoOp();
// A view when the display has none; a surface from the player's settings when it lacks a system buffer.
void ShellEnsureDisplaySurface(DisplayConnection* display);
