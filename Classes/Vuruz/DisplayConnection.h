#pragma once
#include <cstdint>
#include "Classes/Vuruz/DisplaySurface.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UIObject.h"

class FrameSink;
class Screen;
class View;
class Window;

// One screen the device drives: its window, the view whose layer carries the surface, and the
// display's rendering surface. Main thread only.
class DisplayConnection : public UIObject
{
public:
    explicit DisplayConnection(Screen* screen);

    // Main display only: the main window and the game view; the screen size is the view's layer size.
    void createWithWindow(Window* window, View* view);
    // External screens: a window and a view of the screen's bounds, shown when asked.
    void createView(bool useForRendering, bool showRightAway = true);
    void shouldShowWindow(bool show);

    // The surface record of the selected API, made once.
    void initRendering();
    void recreateSurface(const RenderingSurfaceParams& params);
    void present();
    // Takes effect after the display's next present.
    void requestRenderingResolution(CGSize size);

    Screen* screen() const { return m_Screen; }
    Window* window() const { return m_Window; }
    View* view() const { return m_View; }
    CGSize screenSize() const { return m_ScreenSize; }
    VuruzDisplaySurfaceBase* surface() const { return m_Surface; }
    DisplaySurfaceBackend* backend() const;

    // Where this display's frames go without a screen; kept on the surface too once it exists.
    void setFrameSink(FrameSink* sink);
    FrameSink* frameSink() const { return m_FrameSink; }

protected:
    ~DisplayConnection() override;

private:
    bool m_NeedRecreateSurface = false;
    CGSize m_RequestedRenderingSize;
    Screen* m_Screen;
    Window* m_Window = nullptr;
    View* m_View = nullptr;
    CGSize m_ScreenSize;
    VuruzDisplaySurfaceBase* m_Surface = nullptr;
    FrameSink* m_FrameSink = nullptr;
};

// The content scale of a screen's view: 1 without a native scale, else the engine's requested scale
// when above 0, else the native scale.
float ScreenScaleFactor(const Screen& screen);
