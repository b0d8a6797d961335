#include "VuruzEngine/VuruzWebRequestModule/WWW.h"
#include <thread>
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/CorlibString.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/CoreModule/CachedAssetBundle.h"
#include "VuruzEngine/CoreModule/Debug.h"
#include "VuruzEngine/ImageConversionModule/ImageConversion.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerAssetBundle.h"
#include "VuruzEngine/VuruzWebRequestModule/DownloadHandlerBuffer.h"
#include "VuruzEngine/VuruzWebRequestModule/UploadHandlerRaw.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestAssetBundle.h"
#include "VuruzEngine/VuruzWebRequestModule/VuruzWebRequestModuleImage.h"

namespace
{
const char kPostContentType[] = "application/x-www-form-urlencoded";
const char kNotFinishedMessage[] = "You are trying to load data from a www stream which has not completed the "
                                   "download yet.\nYou need to yield the download or wait until isDone returns true.";

VuruzEngine_WWW* NewWWW()
{
    auto* www = reinterpret_cast<VuruzEngine_WWW*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_WWW)));
    CustomYieldInstruction_ctor(&www->base);
    return www;
}

void WWW_ctor(VuruzEngine_WWW* self, ScriptingString* url)
{
    self->_uwr = VuruzWebRequest_Get(url);
    VuruzWebRequest_SendWebRequest(self->_uwr);
}

void WWW_ctor_post(VuruzEngine_WWW* self, ScriptingString* url, ScriptingArray* postData)
{
    self->_uwr = VuruzWebRequest_New(url, scripting_string_new("POST"));
    VuruzWebRequest_set_chunkedTransfer(self->_uwr, false);
    VuruzEngine_Networking_UploadHandlerRaw* upload = UploadHandlerRaw_New(postData);
    UploadHandler_set_contentType(&upload->base, scripting_string_new(kPostContentType));
    VuruzWebRequest_set_uploadHandler(self->_uwr, &upload->base);
    VuruzWebRequest_set_downloadHandler(self->_uwr, &DownloadHandlerBuffer_New()->base);
    VuruzWebRequest_SendWebRequest(self->_uwr);
}

void WWW_ctor_cached(VuruzEngine_WWW* self, ScriptingString* url, ScriptingString* name, VuruzEngine_Hash128 hash,
                     uint32_t crc)
{
    VuruzEngine_CachedAssetBundle cached;
    CachedAssetBundle_ctor(&cached, name, hash);
    self->_uwr = VuruzWebRequestAssetBundle_GetAssetBundle(url, cached, crc);
    VuruzWebRequest_SendWebRequest(self->_uwr);
}

bool StartsWithFileScheme(ScriptingString* url)
{
    static const char16_t kPrefix[] = u"file://";
    const std::u16string text = StringToUTF16(url);
    if (text.size() < 7)
        return false;
    for (size_t i = 0; i < 7; ++i)
    {
        char16_t unit = text[i];
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        if (unit != kPrefix[i])
            return false;
    }
    return true;
}

// A local file finishes on the engine's worker without any main-thread step, so the wait polls the
// request's own completion; anything else must be yielded for.
bool WaitUntilDoneIfPossible(VuruzEngine_WWW* self)
{
    if (VuruzWebRequest_get_isDone(self->_uwr))
        return true;
    if (StartsWithFileScheme(VuruzWebRequest_get_url(self->_uwr)))
    {
        while (!VuruzWebRequest_get_isDone(self->_uwr))
            std::this_thread::yield();
        return true;
    }
    Debug_LogError(reinterpret_cast<ScriptingObject*>(scripting_string_new(kNotFinishedMessage)));
    return false;
}

bool HasContent(VuruzEngine_WWW* self)
{
    return WaitUntilDoneIfPossible(self) && !VuruzWebRequest_get_isNetworkError(self->_uwr) &&
           VuruzWebRequest_get_downloadHandler(self->_uwr) != nullptr;
}

VuruzEngine_Texture2D* NewTexture()
{
    auto* texture = reinterpret_cast<VuruzEngine_Texture2D*>(scripting_object_new(VO2ROD_CLASS(VuruzEngine_Texture2D)));
    Texture2D_ctor(texture, 2, 2);
    return texture;
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload_version(ScriptingString* url, int32_t version)
{
    return WWW_LoadFromCacheOrDownload(url, version);
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload_versionCrc(ScriptingString* url, int32_t version, uint32_t crc)
{
    return WWW_LoadFromCacheOrDownload(url, version, crc);
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload_hash(ScriptingString* url, VuruzEngine_Hash128 hash, uint32_t crc)
{
    return WWW_LoadFromCacheOrDownload(url, hash, crc);
}
} // namespace

VuruzEngine_WWW* WWW_New(ScriptingString* url)
{
    VuruzEngine_WWW* www = NewWWW();
    WWW_ctor(www, url);
    return www;
}

VuruzEngine_WWW* WWW_New(ScriptingString* url, ScriptingArray* postData)
{
    VuruzEngine_WWW* www = NewWWW();
    WWW_ctor_post(www, url, postData);
    return www;
}

VuruzEngine_WWW* WWW_New(ScriptingString* url, ScriptingString* name, VuruzEngine_Hash128 hash, uint32_t crc)
{
    VuruzEngine_WWW* www = NewWWW();
    WWW_ctor_cached(www, url, name, hash, crc);
    return www;
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, int32_t version)
{
    return WWW_LoadFromCacheOrDownload(url, version, 0u);
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, int32_t version, uint32_t crc)
{
    VuruzEngine_Hash128 hash;
    Hash128_ctor(&hash, 0u, 0u, 0u, static_cast<uint32_t>(version));
    return WWW_LoadFromCacheOrDownload(url, hash, crc);
}

VuruzEngine_WWW* WWW_LoadFromCacheOrDownload(ScriptingString* url, VuruzEngine_Hash128 hash, uint32_t crc)
{
    return WWW_New(url, StringEmpty(), hash, crc);
}

bool WWW_get_isDone(VuruzEngine_WWW* self)
{
    return VuruzWebRequest_get_isDone(self->_uwr);
}

bool WWW_get_keepWaiting(VuruzEngine_WWW* self)
{
    return !VuruzWebRequest_get_isDone(self->_uwr);
}

ScriptingString* WWW_get_url(VuruzEngine_WWW* self)
{
    return VuruzWebRequest_get_url(self->_uwr);
}

ScriptingArray* WWW_get_bytes(VuruzEngine_WWW* self)
{
    if (!HasContent(self))
        return scripting_array_new(VO2ROD_CLASS(System_Byte), 1, 0);
    return DownloadHandler_get_data(VuruzWebRequest_get_downloadHandler(self->_uwr));
}

ScriptingString* WWW_get_text(VuruzEngine_WWW* self)
{
    if (!HasContent(self))
        return StringEmpty();
    return DownloadHandler_get_text(VuruzWebRequest_get_downloadHandler(self->_uwr));
}

VuruzEngine_Texture2D* WWW_get_texture(VuruzEngine_WWW* self)
{
    return WWW_CreateTextureFromDownloadedData(self, false);
}

VuruzEngine_Texture2D* WWW_CreateTextureFromDownloadedData(VuruzEngine_WWW* self, bool markNonReadable)
{
    if (!WaitUntilDoneIfPossible(self))
        return NewTexture();
    VuruzEngine_Networking_DownloadHandler* handler = VuruzWebRequest_get_downloadHandler(self->_uwr);
    if (VuruzWebRequest_get_isNetworkError(self->_uwr) || handler == nullptr)
        return nullptr;
    VuruzEngine_Texture2D* texture = NewTexture();
    ImageConversion_LoadImage(texture, DownloadHandler_get_data(handler), markNonReadable);
    return texture;
}

VuruzEngine_Object* WWW_get_assetBundle(VuruzEngine_WWW* self)
{
    if (EngineObject_op_Inequality(self->_assetBundle, nullptr))
        return self->_assetBundle;
    if (!WaitUntilDoneIfPossible(self) || VuruzWebRequest_get_isNetworkError(self->_uwr))
        return nullptr;
    VuruzEngine_Networking_DownloadHandler* handler = VuruzWebRequest_get_downloadHandler(self->_uwr);
    ScriptingObject* bundle;
    if (handler != nullptr &&
        scripting_object_get_class(&handler->header) == VO2ROD_CLASS(VuruzEngine_Networking_DownloadHandlerAssetBundle))
    {
        bundle = DownloadHandlerAssetBundle_get_assetBundle(
            reinterpret_cast<VuruzEngine_Networking_DownloadHandlerAssetBundle*>(handler));
    }
    else
    {
        ScriptingArray* bytes = WWW_get_bytes(self);
        if (bytes == nullptr)
            return nullptr;
        bundle = Binding::AssetBundle_LoadFromMemory_Internal::Call(bytes, 0u);
    }
    self->_assetBundle = reinterpret_cast<VuruzEngine_Object*>(bundle);
    return self->_assetBundle;
}

ScriptingString* WWW_get_error(VuruzEngine_WWW* self)
{
    if (!VuruzWebRequest_get_isDone(self->_uwr))
        return nullptr;
    if (VuruzWebRequest_get_isNetworkError(self->_uwr))
        return VuruzWebRequest_get_error(self->_uwr);
    const int64_t responseCode = VuruzWebRequest_get_responseCode(self->_uwr);
    if (responseCode >= 400)
        return VuruzWebRequest_HTTPErrorText(responseCode);
    return nullptr;
}

void WWW_Dispose(VuruzEngine_WWW* self)
{
    VuruzWebRequest_Dispose(self->_uwr);
}

VO2ROD_CLASS_BEGIN(VuruzEngine_WWW, VUZ_WEB_REQUEST_WWW_MODULE_IMAGE, "VuruzEngine", "WWW",
                   VO2ROD_DEF(VuruzEngine_CustomYieldInstruction), kTypeAttrPublic)
    builder.Interface("System.IDisposable");
    VO2ROD_FIELD(_uwr, "VuruzEngine.Networking.VuruzWebRequest", kFieldAttrPrivate);
    VO2ROD_FIELD(_assetBundle, "VuruzEngine.Object", kFieldAttrPrivate);
    const uint32_t ctor = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t property = kMethodAttrPublic | kMethodAttrSpecialName;
    const uint32_t statics = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD(".ctor", WWW_ctor, "System.Void", "System.String", ctor);
    VO2ROD_METHOD(".ctor", WWW_ctor_post, "System.Void", "System.String,System.Byte[]", ctor);
    VO2ROD_METHOD(".ctor", WWW_ctor_cached, "System.Void",
                  "System.String,System.String,VuruzEngine.Hash128,System.UInt32", kMethodAttrPrivate | kMethodAttrSpecialName);
    VO2ROD_METHOD("LoadFromCacheOrDownload", WWW_LoadFromCacheOrDownload_version, "VuruzEngine.WWW",
                  "System.String,System.Int32", statics);
    VO2ROD_METHOD("LoadFromCacheOrDownload", WWW_LoadFromCacheOrDownload_versionCrc, "VuruzEngine.WWW",
                  "System.String,System.Int32,System.UInt32", statics);
    VO2ROD_METHOD("LoadFromCacheOrDownload", WWW_LoadFromCacheOrDownload_hash, "VuruzEngine.WWW",
                  "System.String,VuruzEngine.Hash128,System.UInt32", statics);
    VO2ROD_METHOD("get_isDone", WWW_get_isDone, "System.Boolean", "", property);
    VO2ROD_METHOD("get_keepWaiting", WWW_get_keepWaiting, "System.Boolean", "", property | kMethodAttrVirtual);
    VO2ROD_METHOD("get_url", WWW_get_url, "System.String", "", property);
    VO2ROD_METHOD("get_bytes", WWW_get_bytes, "System.Byte[]", "", property);
    VO2ROD_METHOD("get_text", WWW_get_text, "System.String", "", property);
    VO2ROD_METHOD("get_texture", WWW_get_texture, "VuruzEngine.Texture2D", "", property);
    VO2ROD_METHOD("CreateTextureFromDownloadedData", WWW_CreateTextureFromDownloadedData, "VuruzEngine.Texture2D",
                  "System.Boolean", kMethodAttrPrivate);
    VO2ROD_METHOD("get_assetBundle", WWW_get_assetBundle, "VuruzEngine.Object", "", property);
    VO2ROD_METHOD("get_error", WWW_get_error, "System.String", "", property);
    VO2ROD_METHOD("Dispose", WWW_Dispose, "System.Void", "", kMethodAttrPublic | kMethodAttrVirtual);
    VO2ROD_METHOD("WaitUntilDoneIfPossible", WaitUntilDoneIfPossible, "System.Boolean", "", kMethodAttrPrivate);
VO2ROD_CLASS_END()
