#pragma once
#include <cstddef>
#include <cstdint>

class ShaderPropertySheet;
class ThreadSharedObject;

// How a property sheet crosses to the render thread: the shaders subsystem flattens it on the
// recording side and views the flat bytes on the other. Registered by the owner of the sheets.
class ShaderSheetTransport
{
public:
    virtual ~ShaderSheetTransport() {}
    virtual int32_t GetPropertyCount(const ShaderPropertySheet& sheet) = 0;
    virtual size_t GetFlattenedSize(const ShaderPropertySheet& sheet) = 0;
    virtual void Flatten(const ShaderPropertySheet& sheet, void* destination) = 0;
    // Calls use with a read-only view of the bytes, valid for that call only; false (use not called)
    // when the bytes are not a flattened sheet.
    virtual bool UseFlattened(const void* blob, size_t length, void (*use)(const ShaderPropertySheet&, void*),
                              void* context) = 0;
    // The sheet as the reference-counted object it is, so that a command can keep it alive until the
    // render thread has used it; null when the sheet cannot be shared that way.
    virtual ThreadSharedObject* GetSharedObject(const ShaderPropertySheet& sheet)
    {
        (void)sheet;
        return nullptr;
    }
};

// Null until the shaders subsystem (or a test) registers one; without it sheets do not travel.
void SetShaderSheetTransport(ShaderSheetTransport* transport);
ShaderSheetTransport* GetShaderSheetTransport();
