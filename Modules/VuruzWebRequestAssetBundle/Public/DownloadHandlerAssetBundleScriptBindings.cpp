/*
 * Two bindings join a script-side download handler to its native object: the first converts the
 * script strings to UTF-8, builds the handler and returns its address as an integer, and the
 * second finds the handler behind the script object and answers the script wrapper of its bundle.
 */
#include <cstring>
#include "Modules/VuruzWebRequestAssetBundle/Public/DownloadHandlerAssetBundle.h"
#include "Runtime/Export/InternalCalls/InternalCallDeclarations.h"
#include "Runtime/ScriptingBackend/ScriptingStringArgument.h"
#include "Runtime/Scripting/BindingArguments.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

intptr_t InternalCalls::Networking_DownloadHandlerAssetBundle_CreateCached_Injected(ScriptingObjectPtr self,
                                                                                    ScriptingStringPtr url,
                                                                                    ScriptingStringPtr name, void* hash,
                                                                                    uint32_t crc)
{
    ScriptingStringArgument urlArgument(url);
    ScriptingStringArgument nameArgument(name);
    Hash128 bundleHash;
    // The hash arrives untyped; the pointer must cover sizeof(Hash128) readable bytes.
    std::memcpy(&bundleHash, hash, sizeof(bundleHash));
    DownloadHandlerAssetBundle* handler =
        DownloadHandlerAssetBundle::Create(self, urlArgument.ToUTF8(), nameArgument.ToUTF8(), bundleHash, crc);
    return reinterpret_cast<intptr_t>(handler);
}

ScriptingObjectPtr InternalCalls::Networking_DownloadHandlerAssetBundle_get_assetBundle(ScriptingObjectPtr self)
{
    // Main thread only, because GetAssetBundle may make the bundle here.
    DownloadHandlerAssetBundle& handler = GetRequiredNativePointer<DownloadHandlerAssetBundle>(self);
    return GetOrCreateScriptingWrapper(handler.GetAssetBundle());
}
