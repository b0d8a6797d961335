/*
 * Answers queries for the audio clock and the plug-in names from the engine bindings, and turns
 * the engine's audio notifications into managed work. A configuration change goes to the script
 * delegate in the class's static field, an update goes to the extension manager, and a source that
 * starts playing gets its extensions attached and started through that same manager. The static
 * delegate is the one piece of state held by the class.
 */
#include "VuruzEngine/AudioModule/AudioSettings.h"
#include "Platform/VO2ROD/ClassDefinition.h"
#include "Platform/VO2ROD/ManagedException.h"
#include "Platform/VO2ROD/ScriptingAPI.h"
#include "Runtime/Export/InternalCalls/InternalCallWrappers.h"
#include "VuruzEngine/AudioModule/AudioDelegates.h"
#include "VuruzEngine/AudioModule/AudioExtensionManager.h"
#include "VuruzEngine/AudioModule/AudioModuleImage.h"
#include "VuruzEngine/CoreModule/Object.h"

double AudioSettings_get_dspTime()
{
    return Binding::AudioSettings_get_dspTime::Call();
}

ScriptingString* AudioSettings_GetSpatializerPluginName()
{
    return Binding::AudioSettings_GetSpatializerPluginName::Call();
}

ScriptingString* AudioSettings_GetAmbisonicDecoderPluginName()
{
    return Binding::AudioSettings_GetAmbisonicDecoderPluginName::Call();
}

void AudioSettings_InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // The class has to be initialised before its static fields are read. The call comes from the
    // engine, so no earlier managed access can be relied on to have done that.
    scripting_runtime_class_init(VO2ROD_CLASS(VuruzEngine_AudioSettings));
    // One atomic read into a local: a script that changes its subscription meanwhile cannot turn
    // the tested handler into null before the call.
    VuruzEngine_AudioSettings_AudioConfigurationChangeHandler* handler =
        __atomic_load_n(&VO2ROD_STATICS(VuruzEngine_AudioSettings)->OnAudioConfigurationChanged, __ATOMIC_ACQUIRE);
    if (handler == nullptr)
        return;
    // A bool argument is passed by address; the parameter itself serves as the storage.
    void* arguments[] = {&deviceWasChanged};
    InvokeAudioCallback(&handler->base, arguments);
}

void AudioSettings_InvokeOnAudioManagerUpdate()
{
    AudioExtensionManager_UpdateExtensions();
}

void AudioSettings_InvokeOnAudioSourcePlay(VuruzEngine_AudioSource* source)
{
    // Checked up front, so a null source raises the managed exception before any extension is
    // attached.
    if (source == nullptr)
        RaiseCorlibException("System", "NullReferenceException", nullptr);
    // A null result means that there is no spatializer to start. The decoder below does not depend
    // on it and still gets its turn.
    if (VuruzEngine_SourceAudioExtension* spatializer = AudioExtensionManager_AttachSourceSpatializer(source))
        AudioExtensionManager_StartExtension(spatializer);
    VuruzEngine_AudioClip* clip = AudioSource_get_clip(source);
    // The order matters: the ambisonic query is made just for a clip that does not compare equal
    // to null. A source without a clip leaves here, after its spatializer has been dealt with.
    if (EngineObject_CompareBaseObjects(reinterpret_cast<VuruzEngine_Object*>(clip), nullptr) || !AudioClip_get_ambisonic(clip))
        return;
    if (VuruzEngine_SourceAudioExtension* decoder = AudioExtensionManager_AttachSourceAmbisonicDecoder(source))
        AudioExtensionManager_StartExtension(decoder);
}

// The delegate is nested in AudioSettings, which DeclaringType records; the static field below
// names it with a slash.
VO2ROD_CLASS_BEGIN(VuruzEngine_AudioSettings_AudioConfigurationChangeHandler, VUZ_AUDIO_MODULE_IMAGE, "",
                   "AudioConfigurationChangeHandler", VO2ROD_DEF(System_MulticastDelegate),
                   kTypeAttrNestedPublic | kTypeAttrSealed)
    builder.DeclaringType(VO2ROD_DEF(VuruzEngine_AudioSettings));
VO2ROD_CLASS_END()

VO2ROD_CLASS_BEGIN(VuruzEngine_AudioSettings, VUZ_AUDIO_MODULE_IMAGE, "VuruzEngine", "AudioSettings",
                   VO2ROD_DEF(System_Object), kTypeAttrPublic | kTypeAttrSealed)
    VO2ROD_STATIC_FIELD(VuruzEngine_AudioSettings_StaticFields, OnAudioConfigurationChanged,
                        "VuruzEngine.AudioSettings/AudioConfigurationChangeHandler", kFieldAttrPrivate | kFieldAttrStatic);
    // Calls for scripts are public; the engine's entry points further down are private. All of
    // them are static, so no AudioSettings object is involved.
    const uint32_t api = kMethodAttrPublic | kMethodAttrStatic;
    VO2ROD_METHOD("get_dspTime", AudioSettings_get_dspTime, "System.Double", "", api | kMethodAttrSpecialName);
    VO2ROD_METHOD("GetSpatializerPluginName", AudioSettings_GetSpatializerPluginName, "System.String", "", api);
    VO2ROD_METHOD("GetAmbisonicDecoderPluginName", AudioSettings_GetAmbisonicDecoderPluginName, "System.String", "",
                  api);
    // The engine finds these by name, so renaming one here would cut off its notification.
    const uint32_t entry = kMethodAttrPrivate | kMethodAttrStatic;
    VO2ROD_METHOD("InvokeOnAudioConfigurationChanged", AudioSettings_InvokeOnAudioConfigurationChanged, "System.Void",
                  "System.Boolean", entry);
    VO2ROD_METHOD("InvokeOnAudioManagerUpdate", AudioSettings_InvokeOnAudioManagerUpdate, "System.Void", "", entry);
    VO2ROD_METHOD("InvokeOnAudioSourcePlay", AudioSettings_InvokeOnAudioSourcePlay, "System.Void",
                  "VuruzEngine.AudioSource", entry);
VO2ROD_CLASS_END()
