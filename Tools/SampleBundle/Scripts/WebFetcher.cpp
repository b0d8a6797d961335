/*
 * Sends one web request at start and polls it from the update until it is done, then logs the
 * outcome, disposes the request and ends the application one update later. The state sits in two
 * fields: request is non-null while there is something to poll, and reported switches the update
 * over to quitting.
 */
#include "Tools/SampleBundle/Scripts/WebFetcher.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "VuruzEngine/CoreModule/Application.h"
#include "VuruzEngine/CoreModule/Debug.h"

namespace
{
ScriptingObject* Text(const char* text)
{
    return reinterpret_cast<ScriptingObject*>(scripting_string_new(text));
}
} // namespace

void WebFetcher_Start(PlayerSample_WebFetcher* self)
{
    self->request = VuruzWebRequest_Get(self->url);
    VuruzWebRequest_SendWebRequest(self->request);
}

void WebFetcher_Update(PlayerSample_WebFetcher* self)
{
    // The request is done before the engine completes its operation, in the next frame's early
    // update; a quit in between would drop that completion and leave the operation unreleased.
    if (self->reported)
    {
        Application_QuitDefault();
        return;
    }
    // A request still under way is simply looked at again in the next update.
    if (self->request == nullptr || !VuruzWebRequest_get_isDone(self->request))
        return;
    int64_t status = VuruzWebRequest_get_responseCode(self->request);
    ScriptingArray* data = DownloadHandler_get_data(VuruzWebRequest_get_downloadHandler(self->request));
    // A null data array counts as length 0, so a response without a body still gets its status
    // line.
    int32_t length = data != nullptr ? scripting_array_length32(data) : 0;
    // "WebFetcher: status " + responseCode + " length " + data.Length, as the compiler lowers it.
    ScriptingObject* line = reinterpret_cast<ScriptingObject*>(
        String_ConcatObjects(Text("WebFetcher: status "), scripting_value_box(VO2ROD_CLASS(System_Int64), &status)));
    // The class passed to the box has to match the width of the variable behind the pointer:
    // status is 64 bits wide and boxed as Int64, length is 32 bits and boxed as Int32.
    line = reinterpret_cast<ScriptingObject*>(String_ConcatObjects(line, Text(" length ")));
    Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(line, scripting_value_box(VO2ROD_CLASS(System_Int32), &length))));
    if (ScriptingString* error = VuruzWebRequest_get_error(self->request))
        Debug_Log(reinterpret_cast<ScriptingObject*>(String_ConcatObjects(Text("WebFetcher: error "), reinterpret_cast<ScriptingObject*>(error))));
    // Disposal comes after the code, data and error have been read, since they are all fetched
    // through the request. Clearing the pointer keeps the disposed object from being used again.
    VuruzWebRequest_Dispose(self->request);
    self->request = nullptr;
    self->reported = true;
}

VO2ROD_CLASS_BEGIN(PlayerSample_WebFetcher, VUZ_PLAYER_SAMPLE_IMAGE, "PlayerSample", "WebFetcher",
                   VO2ROD_DEF(VuruzEngine_MonoBehaviour), kTypeAttrPublic)
VO2ROD_FIELD(url, "System.String", kFieldAttrPublic);
VO2ROD_FIELD(request, "VuruzEngine.Networking.VuruzWebRequest", kFieldAttrPrivate);
VO2ROD_FIELD(reported, "System.Boolean", kFieldAttrPrivate);
VO2ROD_METHOD("Start", WebFetcher_Start, "System.Void", "", kMethodAttrPrivate);
VO2ROD_METHOD("Update", WebFetcher_Update, "System.Void", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
