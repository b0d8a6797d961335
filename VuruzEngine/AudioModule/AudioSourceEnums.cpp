/*
 * Registers the audio source's two enumerations with the runtime, each as a public type of the
 * audio module image built by one shared macro.
 */
#include "VuruzEngine/AudioModule/AudioSourceEnums.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"

// Declares the Int32 underlying type and value__ alone; no named constants are added.
#define AUDIO_ENUM(S, name)                                                                                        \
    VO2ROD_ENUM_BEGIN(S, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", name, kTypeAttrPublic)                             \
        builder.EnumUnderlyingType("System.Int32");                                                                \
        VO2ROD_FIELD(value__, "System.Int32", kFieldAttrPublic);                                                   \
    VO2ROD_CLASS_END()

AUDIO_ENUM(VuruzEngine_AudioVelocityUpdateMode, "AudioVelocityUpdateMode")
AUDIO_ENUM(VuruzEngine_AudioRolloffMode, "AudioRolloffMode")
