#pragma once
// A sound device that hears the kit's mix beside its output (a desktop audio device where the
// machine has one). Opened when a system initialises, written by the mixer thread a block at a time
// with the kit's lock held, so Write must not wait on the device; closed when the system closes.
class AudioKitDevice
{
public:
    virtual ~AudioKitDevice() {}
    // False when the device cannot play; the mix then goes only to the kit's own output.
    virtual bool Open(int rate, int channels) = 0;
    // Interleaved float samples, `frames` frames of the channel count Open was given.
    virtual void Write(const float* samples, unsigned frames) = 0;
    virtual void Close() = 0;
};
