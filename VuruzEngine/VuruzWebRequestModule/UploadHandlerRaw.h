#pragma once
#include "VuruzEngine/VuruzWebRequestModule/UploadHandler.h"

// VuruzEngine.Networking.UploadHandlerRaw: a copy of the payload bytes, sent as the request body.
struct VuruzEngine_Networking_UploadHandlerRaw
{
    VuruzEngine_Networking_UploadHandler base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_UploadHandlerRaw);

// ArgumentException for an empty array; null sends no body.
VuruzEngine_Networking_UploadHandlerRaw* UploadHandlerRaw_New(ScriptingArray* data);
