#pragma once
#include <cstdint>
#include "VuruzEngine/CoreModule/CustomYieldInstruction.h"
#include "VuruzEngine/CoreModule/Hash128.h"
#include "VuruzEngine/CoreModule/Object.h"
#include "VuruzEngine/CoreModule/Texture2D.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequest.h"

// VuruzEngine.WWW: the older download class, a policy over one request sent on construction.
struct VuruzEngine_WWW
{
    VuruzEngine_CustomYieldInstruction base;
    VuruzEngine_Networking_VuruzWebRequest* _uwr;
    VuruzEngine_Object* _assetBundle; // the bundle read first, kept while it lives
};
VO2ROD_DECLARE_CLASS(VuruzEngine_WWW);

VuruzEngine_WWW* WWW_New(ScriptingString* url);
VuruzEngine_WWW* WWW_New(ScriptingString* url, ScriptingArray* postData);
VuruzEngine_WWW* WWW_New(ScriptingString* url, ScriptingString* name, VuruzEngine_Hash128 hash, uint32_t crc);
VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, int32_t version);
VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, int32_t version, uint32_t crc);
VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, VuruzEngine_Hash128 hash, uint32_t crc);

bool WWW_get_isDone(VuruzEngine_WWW* self);
bool WWW_get_keepWaiting(VuruzEngine_WWW* self);
ScriptingString* WWW_get_url(VuruzEngine_WWW* self);
// The content getters wait for a "file://" request; for others an unfinished download logs an
// error and gives the empty value.
ScriptingArray* WWW_get_bytes(VuruzEngine_WWW* self);
ScriptingString* WWW_get_text(VuruzEngine_WWW* self);
VuruzEngine_Texture2D* WWW_get_texture(VuruzEngine_WWW* self);
VuruzEngine_Texture2D* WWW_CreateTextureFromDownloadedData(VuruzEngine_WWW* self, bool markNonReadable);
VuruzEngine_Object* WWW_get_assetBundle(VuruzEngine_WWW* self);
ScriptingString* WWW_get_error(VuruzEngine_WWW* self);
void WWW_Dispose(VuruzEngine_WWW* self);
