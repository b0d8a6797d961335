#pragma once
#include <cstdint>
#include "Classes/Vuruz/DisplaySurface.h"
#include "PlatformDependent/iPhonePlayer/ShellServices.h"

// A surface request of the given samples and rendering size, everything else off.
inline RenderingSurfaceParams Params(int32_t samples, int32_t width, int32_t height)
{
    RenderingSurfaceParams params = {};
    params.sampleCount = samples;
    params.renderWidth = width;
    params.renderHeight = height;
    return params;
}

// The shell's selected API while it lives: whatever SelectedAPI holds, read on each call.
class SelectedAPIScope
{
public:
    explicit SelectedAPIScope(int32_t api)
    {
        SelectedAPI() = api;
        ShellServiceFunctions functions = {};
        functions.selectedRenderingAPI = [] { return SelectedAPI(); };
        m_Saved = SetShellServiceFunctions(functions);
    }
    ~SelectedAPIScope() { SetShellServiceFunctions(m_Saved); }
    SelectedAPIScope(const SelectedAPIScope&) = delete;
    SelectedAPIScope& operator=(const SelectedAPIScope&) = delete;

    static int32_t& SelectedAPI()
    {
        static int32_t api = 0;
        return api;
    }

private:
    ShellServiceFunctions m_Saved = {};
};
