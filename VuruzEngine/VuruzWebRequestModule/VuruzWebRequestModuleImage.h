#pragma once

// The image names of the engine's managed web request module and of the two that build on it.
#define VUZ_WEB_REQUEST_MODULE_IMAGE "VuruzEngine.VuruzWebRequestModule.dll"
#define VUZ_WEB_REQUEST_ASSET_BUNDLE_MODULE_IMAGE "VuruzEngine.VuruzWebRequestAssetBundleModule.dll"
#define VUZ_WEB_REQUEST_WWW_MODULE_IMAGE "VuruzEngine.VuruzWebRequestWWWModule.dll"
