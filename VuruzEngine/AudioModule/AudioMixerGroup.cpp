/*
 * Registers the managed class AudioMixerGroup, which adds no fields or methods to its
 * VuruzEngine_Object base.
 */
#include "VuruzEngine/AudioModule/AudioMixerGroup.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

VO2ROD_CLASS_BEGIN(VuruzEngine_Audio_AudioMixerGroup, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine.Audio", "AudioMixerGroup",
                   VO2ROD_DEF(VuruzEngine_Object), kTypeAttrPublic)
VO2ROD_CLASS_END()
