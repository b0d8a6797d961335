#pragma once
#include <cstdint>
#include <vector>
#include "Classes/VuruzRenderingView.h"
#include "Platform/UIKit/KeyCommand.h"

// What the game view asks of the main display's rendering surface, and what that surface has.
struct MainDisplaySurfaceSettings
{
    int32_t renderWidth = 0;
    int32_t renderHeight = 0;
    int32_t msaaSampleCount = 1;
    bool srgb = false;
    bool wideColor = false;
    bool metalFramebufferOnly = false;
    bool metalMemorylessDepth = false;
    bool disableDepthAndStencil = false;
};

// The display side of the view's surface checks, connected by the display manager. Unset entries
// leave the default settings, an up-to-date surface and no rebuild.
struct MainDisplaySurfaceSeam
{
    // Fills the settings queries besides the size: sample count, colour space, memoryless depth.
    void (*querySettings)(MainDisplaySurfaceSettings& wanted) = nullptr;
    // The main display's surface now (its target size in render width and height); false: none.
    bool (*currentSurface)(MainDisplaySurfaceSettings& current, bool& multisamplingSupported) = nullptr;
    // The render delegate's hooks around the main display's recreateSurface: and the new back buffer.
    void (*recreateSurface)(const MainDisplaySurfaceSettings& wanted) = nullptr;
};
void SetMainDisplaySurfaceSeam(const MainDisplaySurfaceSeam& seam);

// A subview that follows the game view's layout.
class VuruzViewLayoutListener
{
public:
    virtual ~VuruzViewLayoutListener() = default;
    virtual void OnVuruzUpdateViewLayout() = 0;
};

// The game's view: it reports its size in pixels, its orientation and safe area to the engine,
// rebuilds the main display's surface when its size or the wanted settings change, follows interface
// rotations, and passes touches to the engine. A hardware keyboard reaches the game through the key
// commands it offers. Key commands have no release, so the last key stays held until the next
// command or the next time the platform asks for the commands. Main thread only.
class VuruzView : public VuruzRenderingView
{
public:
    explicit VuruzView(const CGRect& frame = CGRect(), double scaleFactor = 1.0);
    // The main screen's bounds at its scale.
    static VuruzView* CreateFromMainScreen();

    // Points; the pixel size is truncated. Reports size, orientation and safe area.
    void OnUpdateSurfaceSize(const CGSize& size);
    void LayoutSubviews() override;
    void SafeAreaInsetsDidChange();
    void RecreateRenderingSurfaceIfNeeded();
    // Only once the graphics device is up; always clears the pending rebuild.
    void RecreateRenderingSurface();
    // Codes above 4 count as portrait.
    void WillRotateToOrientation(int32_t to, int32_t from);
    void DidRotate();
    int32_t GetContentOrientation() const { return m_CurOrientation; }
    bool ShouldRecreateView() const { return m_ShouldRecreateView; }
    bool IsRotating() const { return m_ViewIsRotating; }
    // The Metal layer's drawable size, following every size report; zero on OpenGL ES.
    CGSize GetDrawableSize() const { return m_DrawableSize; }

    void TouchesBegan(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesMoved(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesEnded(const std::vector<Touch*>& touches, const TouchesEvent& event) override;
    void TouchesCancelled(const std::vector<Touch*>& touches, const TouchesEvent& event) override;

    // Releases the held key; none while the on-screen keyboard is editing (status 0).
    const std::vector<KeyCommand>* GetKeyCommands();
    void HandleCommand(const KeyCommand& command);
    void ReleaseButton();

    // The process-wide held key (0: none), and its forgetting for tests.
    static int32_t GetHeldKey();
    static void ResetHeldKey();

protected:
    ~VuruzView() override;

private:
    void ReportSafeArea();

    int32_t m_CurOrientation = 0;
    bool m_ShouldRecreateView = false;
    bool m_ViewIsRotating = false;
    CGSize m_SurfaceSize;
    CGSize m_DrawableSize;
};
