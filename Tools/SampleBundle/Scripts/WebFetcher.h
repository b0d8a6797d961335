#pragma once
#include "Tools/SampleBundle/Scripts/FrameCounter.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"

// PlayerSample.WebFetcher: at its start sends a GET of url; the update that sees it done logs
// "WebFetcher: status <code> length <bytes>", then "WebFetcher: error <text>" when it failed; the
// next update quits the application.
struct PlayerSample_WebFetcher
{
    VuruzEngine_MonoBehaviour base;
    ScriptingString* url;
    VuruzEngine_Networking_VuruzWebRequest* request;
    bool reported;
};
VO2ROD_DECLARE_CLASS(PlayerSample_WebFetcher);

void WebFetcher_Start(PlayerSample_WebFetcher* self);
void WebFetcher_Update(PlayerSample_WebFetcher* self);
