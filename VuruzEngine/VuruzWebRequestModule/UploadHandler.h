#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Networking.UploadHandler: owns one reference to a native upload handler, made by subclasses.
struct VuruzEngine_Networking_UploadHandler
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_UploadHandler);

void UploadHandler_ctor(VuruzEngine_Networking_UploadHandler* self);
void UploadHandler_Dispose(VuruzEngine_Networking_UploadHandler* self);
// Through the virtual SetContentType, whose base does nothing.
void UploadHandler_set_contentType(VuruzEngine_Networking_UploadHandler* self, ScriptingString* value);
