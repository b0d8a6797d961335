#pragma once

// The image name of the engine's managed asset-bundle module.
#define VUZ_ASSET_BUNDLE_MODULE_IMAGE "VuruzEngine.AssetBundleModule.dll"
