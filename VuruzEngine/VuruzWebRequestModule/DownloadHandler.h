#pragma once
#include <cstdint>
#include "Platform/VO2ROD/CorlibTypes.h"

// VuruzEngine.Networking.DownloadHandler: owns one reference to a native download handler. The base
// creates none; its subclasses do. data and text go through the virtual GetData and GetText.
struct VuruzEngine_Networking_DownloadHandler
{
    ScriptingObject header;
    intptr_t m_Ptr;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_DownloadHandler);

void DownloadHandler_ctor(VuruzEngine_Networking_DownloadHandler* self);
void DownloadHandler_Dispose(VuruzEngine_Networking_DownloadHandler* self);
ScriptingArray* DownloadHandler_get_data(VuruzEngine_Networking_DownloadHandler* self);
ScriptingString* DownloadHandler_get_text(VuruzEngine_Networking_DownloadHandler* self);
// The base GetText: the bytes decoded under the response's charset, UTF-8 when it names none or an
// unknown one (with a warning); the empty string for no bytes.
ScriptingString* DownloadHandler_GetText(VuruzEngine_Networking_DownloadHandler* self);
ScriptingString* DownloadHandler_GetContentType(VuruzEngine_Networking_DownloadHandler* self);
ScriptingArray* DownloadHandler_InternalGetByteArray(VuruzEngine_Networking_DownloadHandler* handler);
