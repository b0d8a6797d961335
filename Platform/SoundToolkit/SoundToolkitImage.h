#pragma once

// The image name of the sound kit's managed classes.
#define VUZ_SOUND_TOOLKIT_IMAGE "SoundToolkit.dll"
