/*
 * Builds the stored body of the audio manager's settings and adds it to a serialized file. A
 * version 1 body goes through a small adapter that transfers the first-version fields alone, and
 * the body maker treats any other number as the manager's own transfer, so the range check sits in
 * the function that adds the object.
 */
#include "Tools/DataTool/Audio/AudioSettingsWriter.h"
#include "Modules/Audio/Public/AudioManager.h"
#include "Runtime/BaseClasses/ClassTypeRecords.h"
#include "Runtime/BaseClasses/ManagerContext.h"

namespace
{
// The first stored form of the settings: the fields before the requested buffer size.
struct AudioSettingsVersion1
{
    AudioManager* settings;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        settings->TransferFirstVersionSettings(transfer);
    }
};
} // namespace

ObjectBody MakeAudioManagerSettingsBody(AudioManager& settings, int version)
{
    if (version != 1)
        return MakeObjectBody(static_cast<Object&>(settings));
    AudioSettingsVersion1 old{&settings};
    // The adapter is a local struct, so the body is given AudioManager's type name explicitly.
    return MakeObjectBody(old, TypeRecords::AudioManager.GetName());
}

bool AddAudioManagerSettings(SerializedFileWriter& writer, AudioManager& settings, int version, std::string* error)
{
    if (version != 1 && version != 2)
    {
        if (error != nullptr)
            *error = "the audio manager's settings have versions 1 and 2 only";
        return false;
    }
    return writer.AddObject(ManagerContext::kAudioManager + 1, TypeRecords::AudioManager.GetPersistentTypeID(),
                            MakeAudioManagerSettingsBody(settings, version), error);
}
