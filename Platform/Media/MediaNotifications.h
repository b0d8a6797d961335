#pragma once

// Names and keys of the media framework's notifications, posted on the default notification centre.
// The item's are posted with the item as object.
constexpr const char* kMediaItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
constexpr const char* kMediaItemFailedToPlayToEndTimeNotification = "AVPlayerItemFailedToPlayToEndTimeNotification";
constexpr const char* kMediaItemFailedToPlayToEndTimeErrorKey = "AVPlayerItemFailedToPlayToEndTimeErrorKey";
constexpr const char* kMediaItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";
// The audio session's; the reason (an int32_t) under the key, 2 when the old output went away.
constexpr const char* kMediaAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
constexpr const char* kMediaAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
enum : int32_t
{
    kMediaRouteChangeReasonOldDeviceUnavailable = 2,
};
// Pitch algorithms an item can be given.
constexpr const char* kMediaPitchAlgorithmTimeDomain = "TimeDomain";
constexpr const char* kMediaPitchAlgorithmVarispeed = "Varispeed";
