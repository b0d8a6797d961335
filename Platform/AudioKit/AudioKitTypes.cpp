/*
 * Two stateless lookups, one from result number to text and one from speaker mode to channel
 * count, both with a fallback for values they do not know.
 */
#include "Platform/AudioKit/AudioKitTypes.h"

const char* AudioKitErrorString(FMOD_RESULT result)
{
    // The texts are string literals, so callers may keep the pointer and must not free it.
    switch (result)
    {
        case kAudioOk: return "No errors.";
        case kAudioErrChannelAlloc: return "No free voice to play on.";
        case kAudioErrFileBad: return "The file is damaged or truncated.";
        case kAudioErrFileCouldNotSeek: return "The file cannot seek there yet.";
        case kAudioErrFileEof: return "Read past the end of the file.";
        case kAudioErrFileNotFound: return "The file was not found.";
        case kAudioErrFormat: return "The sound's format is not supported.";
        case kAudioErrTimeout: return "Timed out waiting for the data.";
        case kAudioErrInternal: return "An internal error in the audio kit.";
        case kAudioErrInvalidFloat: return "A value that is not a finite number.";
        case kAudioErrInvalidHandle: return "The object is no longer valid.";
        case kAudioErrInvalidParam: return "An argument is invalid.";
        case kAudioErrInitialized: return "Only allowed before init.";
        case kAudioErrMemory: return "Out of memory.";
        case kAudioErrNotReady: return "The object is not ready yet.";
        case kAudioErrOutputInit: return "The output refused the configuration.";
        case kAudioErrUninitialized: return "The system is not initialised.";
        case kAudioErrUnsupported: return "Not supported.";
        default: return "Unknown audio kit error.";
    }
}

// The table is indexed by mode number, so its order must follow the speaker mode enum: mode 5
// (5.1) gives 6 channels and mode 6 (7.1) gives 8. A negative mode, or one from kSpeakerModeCount
// up, counts as stereo.
int AudioKitSpeakerModeChannels(int speakerMode)
{
    static const int kChannels[kSpeakerModeCount] = {2, 1, 2, 4, 5, 6, 8, 2};
    return speakerMode >= 0 && speakerMode < kSpeakerModeCount ? kChannels[speakerMode] : 2;
}
