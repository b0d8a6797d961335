#pragma once

// The image name of the engine's managed audio module.
#define VUZ_AUDIO_MODULE_IMAGE "VuruzEngine.AudioModule.dll"
// Its assembly name, the first place an extension's type is looked for.
#define VUZ_AUDIO_MODULE_ASSEMBLY "VuruzEngine.AudioModule, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
