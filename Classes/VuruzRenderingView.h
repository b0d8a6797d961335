#pragma once
#include <cstdint>
#include "Platform/UIKit/View.h"

// A view whose layer is the one the selected graphics API draws into: a Metal layer or an EAGL
// layer. Main thread only.
class VuruzRenderingView : public View
{
public:
    explicit VuruzRenderingView(const CGRect& frame = CGRect()) : View(frame) {}

    // Once, after the graphics API is chosen and before any view exists: 2 and 3 give "CAEAGLLayer",
    // 4 the Metal layer class of the QuartzCore bundle; any other code leaves no class.
    static void InitializeForAPI(int32_t api);
    // The layer class's name; null before InitializeForAPI.
    static const char* LayerClass();
    static void ResetForTests();

protected:
    ~VuruzRenderingView() override = default;
};
