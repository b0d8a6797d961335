#pragma once
#include "VuruzEngine/CoreModule/AsyncOperation.h"

struct VuruzEngine_Networking_VuruzWebRequest;

// VuruzEngine.Networking.VuruzWebRequestAsyncOperation: the operation of a sent request, made by the engine.
struct VuruzEngine_Networking_VuruzWebRequestAsyncOperation
{
    VuruzEngine_AsyncOperation base;
    VuruzEngine_Networking_VuruzWebRequest* webRequest; // "<webRequest>k__BackingField"
};
VO2ROD_DECLARE_CLASS(VuruzEngine_Networking_VuruzWebRequestAsyncOperation);

VuruzEngine_Networking_VuruzWebRequest* VuruzWebRequestAsyncOperation_get_webRequest(
    VuruzEngine_Networking_VuruzWebRequestAsyncOperation* self);
void VuruzWebRequestAsyncOperation_set_webRequest(VuruzEngine_Networking_VuruzWebRequestAsyncOperation* self,
                                                  VuruzEngine_Networking_VuruzWebRequest* value);
