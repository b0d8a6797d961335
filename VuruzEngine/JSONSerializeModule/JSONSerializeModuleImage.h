#pragma once

// The image name of the engine's managed JSON module.
#define VUZ_JSON_SERIALIZE_MODULE_IMAGE "VuruzEngine.JSONSerializeModule.dll"
