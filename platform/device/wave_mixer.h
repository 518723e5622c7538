// WaveMixer: the wave device both devices share. It keeps every open handle and mixes the playing
// ones, resampled, into 16-bit stereo at the output rate; the device around it decides when to mix.
// Invariant: one lock guards the handles, and done callbacks run under it, so none runs after close.
// A stream's end is found as on a whole buffer: where the PCM is not ready yet, a mixer that waits
// for streams (headless) waits under that lock; one that does not leaves the voice silent there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/device/wave_device.h"

class WaveMixer final : public WaveDevice {
public:
    explicit WaveMixer(uint32_t outputRate, bool waitForStreams = false)
        : m_outputRate(outputRate), m_waitForStreams(waitForStreams) {}

    [[nodiscard]] uint32_t outputRate() const { return m_outputRate; }
    // Adds `frames` stereo frames of every playing handle to out (2 x frames samples, saturating).
    void mix(int16_t* out, uint32_t frames);
    [[nodiscard]] int openHandles() const;

    int deviceCount() const override { return 1; }
    bool volumeSupported() const override { return true; }
    WaveHandle open(const WaveFormat& format, std::function<void()> done) override;
    bool write(WaveHandle handle, const uint8_t* pcm, uint32_t length, uint32_t loops) override;
    bool writeStream(WaveHandle handle, const uint8_t* pcm, WaveStream& stream, uint32_t loops) override;
    bool reset(WaveHandle handle) override;
    bool restart(WaveHandle handle) override;
    bool close(WaveHandle handle) override;
    bool positionMillis(WaveHandle handle, uint32_t& millis) override;
    bool volume(WaveHandle handle, uint32_t& volume) override;
    bool setVolume(WaveHandle handle, uint32_t volume) override;
    bool playbackRate(WaveHandle handle, uint32_t& rate) override;
    bool setPlaybackRate(WaveHandle handle, uint32_t rate) override;

private:
    struct Voice {
        WaveFormat format;
        std::function<void()> done;
        const uint8_t* pcm = nullptr;  // null: nothing queued
        uint32_t frames = 0;           // whole frames in pcm (of a stream: ready so far)
        WaveStream* stream = nullptr;  // while the PCM is still being made
        uint32_t loopsLeft = 0;
        uint64_t position = 0;         // 16.16 frames into the current loop
        uint64_t played = 0;           // frames since the write
        uint32_t volume = 0xFFFFFFFF;
        uint32_t rate = 0x10000;
    };
    [[nodiscard]] Voice* find(WaveHandle handle);
    [[nodiscard]] static int32_t sample(const Voice& voice, uint32_t frame, int channel);
    void mixVoice(Voice& voice, int16_t* out, uint32_t frames);
    // False when `frame` of a stream is not ready, nor known to lie past its end, and this mixer
    // does not wait for it.
    bool streamReaches(Voice& voice, uint32_t frame) const;
    static void endLoop(Voice& voice);

    const uint32_t m_outputRate;
    const bool m_waitForStreams;
    mutable std::mutex m_lock;
    std::map<WaveHandle, Voice> m_voices;
    WaveHandle m_next = 1;
};
