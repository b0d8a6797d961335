/*
 * Maps the graphics API code to one layer class name held for the whole process, so a later call
 * changes the answer for existing views too.
 */
#include "Classes/VuruzRenderingView.h"

namespace
{
const char* s_LayerClass = nullptr;
} // namespace

void VuruzRenderingView::InitializeForAPI(int32_t api)
{
    if (api == 2 || api == 3)
        s_LayerClass = "CAEAGLLayer";
    else if (api == 4)
        s_LayerClass = "CAMetalLayer";
    else
        s_LayerClass = nullptr;
}

const char* VuruzRenderingView::LayerClass()
{
    return s_LayerClass;
}

void VuruzRenderingView::ResetForTests()
{
    s_LayerClass = nullptr;
}
