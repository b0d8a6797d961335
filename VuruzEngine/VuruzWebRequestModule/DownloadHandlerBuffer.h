#pragma once
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandler.h"

// VuruzEngine.Networking.DownloadHandlerBuffer: keeps everything received in the engine.
struct VuruzEngine_Networking_DownloadHandlerBuffer
{
    VuruzEngine_Networking_DownloadHandler base;
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_DownloadHandlerBuffer);

VuruzEngine_Networking_DownloadHandlerBuffer* DownloadHandlerBuffer_New();
