#include "Tests/Runtime/GfxDevice/opengles/GLESTestDevice.h"
#include "Tests/Tools/DataTool/Bundle/BundleInProcess.h"

namespace
{
// Lives until the process ends, as the player's device does.
GLESTestDevice s_Device;

void StartDevice()
{
    s_Device.Start(64);
}
} // namespace

bool StartBundleInProcessOnGLES(const std::string& bundle)
{
    return StartBundleInProcess(bundle, &StartDevice) && s_Device.Get() != nullptr;
}
