/*
 * Forwards the sheet transport interface to ShaderPropertySheet and installs one static instance
 * through a register and unregister pair. In the reading direction, a blob becomes a temporary
 * sheet that exists only while a callback runs.
 */
#include "Runtime/Shaders/ShaderSheetTransportImpl.h"
#include "Runtime/GfxDevice/ShaderSheetTransport.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
// A view over flat bytes lives on the stack for one call; the sheet's own destructor is protected.
class FlattenedSheetView : public ShaderPropertySheet
{
public:
    FlattenedSheetView() : ShaderPropertySheet(kMemShader) {}
    ~FlattenedSheetView() override {}
};

class SheetTransport : public ShaderSheetTransport
{
public:
    int32_t GetPropertyCount(const ShaderPropertySheet& sheet) override { return sheet.GetPropertyCount(); }
    size_t GetFlattenedSize(const ShaderPropertySheet& sheet) override { return sheet.GetFlattenedSize(); }
    void Flatten(const ShaderPropertySheet& sheet, void* destination) override { sheet.Flatten(destination); }
    bool UseFlattened(const void* blob, size_t length, void (*use)(const ShaderPropertySheet&, void*),
                      void* context) override
    {
        FlattenedSheetView view;
        // The null test comes first, so InitFromFlattened never gets a null blob; on failure the
        // callback is not run.
        if (blob == nullptr || !view.InitFromFlattened(blob, length))
            return false;
        // The view is destroyed on return, so the callback must not keep a pointer to it.
        use(view, context);
        return true;
    }
    ThreadSharedObject* GetSharedObject(const ShaderPropertySheet& sheet) override
    {
        return const_cast<ShaderPropertySheet*>(&sheet);
    }
};

SheetTransport s_Transport;
} // namespace

void RegisterShaderSheetTransport()
{
    SetShaderSheetTransport(&s_Transport);
}

void UnregisterShaderSheetTransport()
{
    // Leaves a different transport in place if one was set since.
    if (GetShaderSheetTransport() == &s_Transport)
        SetShaderSheetTransport(nullptr);
}
