// The shared wave device: handle table and the mixing loop (nearest-sample resampling, per-channel
// volume words, device-side loops).
#include "platform/device/wave_mixer.h"

#include <algorithm>

namespace {

// Clamps a mixed sum to the 16-bit range, so overlapping voices clip instead of wrapping around.
// Example: 30000 plus 10000 gives 32767.
int16_t saturate(int32_t value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }

}  // namespace

// blockAlign must equal channels times bytes per sample: 4 for 16-bit stereo, 1 for 8-bit mono.
bool WaveFormat::playable() const {
    if (formatTag != 1 || (channels != 1 && channels != 2)) return false;
    if (bitsPerSample != 8 && bitsPerSample != 16) return false;
    if (samplesPerSec == 0 || samplesPerSec > 192000) return false;
    return blockAlign == channels * bitsPerSample / 8;
}

namespace {
// Holds null until setWaveDevice installs a device.
WaveDevice* g_waveDevice = nullptr;
}

WaveDevice* Platform::waveDevice() { return g_waveDevice; }
void Platform::setWaveDevice(WaveDevice* device) { g_waveDevice = device; }

// Every caller holds m_lock while it uses the returned pointer; erasing the voice invalidates it.
WaveMixer::Voice* WaveMixer::find(WaveHandle handle) {
    auto it = m_voices.find(handle);
    return it == m_voices.end() ? nullptr : &it->second;
}

int WaveMixer::openHandles() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_voices.size());
}

// The format is checked before the lock is taken. Each successful open takes the next number from
// m_next.
WaveHandle WaveMixer::open(const WaveFormat& format, std::function<void()> done) {
    if (!format.playable()) return 0;
    std::lock_guard<std::mutex> guard(m_lock);
    const WaveHandle handle = m_next++;
    Voice voice;
    voice.format = format;
    voice.done = std::move(done);
    m_voices.emplace(handle, std::move(voice));
    return handle;
}

// The pcm check refuses a second buffer while one is queued. A loops value of 0 still plays once.
// position is in 16.16 source frames, and both position and played restart here.
bool WaveMixer::write(WaveHandle handle, const uint8_t* pcm, uint32_t length, uint32_t loops) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice || voice->pcm || !pcm || length == 0 || length % voice->format.blockAlign != 0) return false;
    voice->pcm = pcm;
    voice->frames = length / voice->format.blockAlign;
    voice->stream = nullptr;
    voice->loopsLeft = std::max<uint32_t>(loops, 1);
    voice->position = 0;
    voice->played = 0;
    return true;
}

// frames starts as the bytes ready now, rounded down to whole blocks, and grows later in
// streamReaches. Example: with blockAlign 4 and 10 bytes ready, frames is 2. A stream that is
// already complete is played like write, with stream left null.
bool WaveMixer::writeStream(WaveHandle handle, const uint8_t* pcm, WaveStream& stream, uint32_t loops) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    uint32_t ready = 0;
    bool complete = false;
    stream.progress(ready, complete);
    if (!voice || voice->pcm || !pcm || (complete && ready < voice->format.blockAlign)) return false;
    voice->pcm = pcm;
    voice->frames = ready / voice->format.blockAlign;
    voice->stream = complete ? nullptr : &stream;
    voice->loopsLeft = std::max<uint32_t>(loops, 1);
    voice->position = 0;
    voice->played = 0;
    return true;
}

// done runs while m_lock is held, which is why it must not call back into the device. A handle
// with no buffer queued gets no done.
bool WaveMixer::reset(WaveHandle handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    if (voice->pcm) {
        voice->pcm = nullptr;
        if (voice->done) voice->done();
    }
    return true;
}

bool WaveMixer::restart(WaveHandle handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    return find(handle) != nullptr;
}

bool WaveMixer::close(WaveHandle handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    if (voice->pcm && voice->done) voice->done();
    m_voices.erase(handle);
    return true;
}

// played counts source frames and ignores the playback rate. Example: 44100 frames played at 22050
// Hz gives 2000 ms.
bool WaveMixer::positionMillis(WaveHandle handle, uint32_t& millis) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    millis = static_cast<uint32_t>(voice->played * 1000 / voice->format.samplesPerSec);
    return true;
}

bool WaveMixer::volume(WaveHandle handle, uint32_t& volume) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    volume = voice->volume;
    return true;
}

bool WaveMixer::setVolume(WaveHandle handle, uint32_t volume) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    voice->volume = volume;
    return true;
}

bool WaveMixer::playbackRate(WaveHandle handle, uint32_t& rate) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    if (!voice) return false;
    rate = voice->rate;
    return true;
}

bool WaveMixer::setPlaybackRate(WaveHandle handle, uint32_t rate) {
    std::lock_guard<std::mutex> guard(m_lock);
    Voice* voice = find(handle);
    // A rate of zero is refused, and so is any rate above 0x80000, which is 8.0 in 16.16.
    if (!voice || rate == 0 || rate > 0x80000) return false;
    voice->rate = rate;
    return true;
}

// Mono data is read from channel 0 for both sides. 8-bit PCM is unsigned, so 128 is subtracted and
// the result is shifted up to 16-bit scale: byte 255 gives 32512. 16-bit samples are read
// little-endian.
int32_t WaveMixer::sample(const Voice& voice, uint32_t frame, int channel) {
    const int ch = voice.format.channels == 2 ? channel : 0;
    if (voice.format.bitsPerSample == 8) {
        return (static_cast<int32_t>(voice.pcm[frame * voice.format.blockAlign + ch]) - 128) << 8;
    }
    const uint8_t* p = voice.pcm + frame * voice.format.blockAlign + ch * 2;
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

// Refreshes frames from the stream until frame is covered; once the stream reports complete, it is
// dropped and frames is final. Without m_waitForStreams, the function returns false at the ready
// end, and the voice stays silent for the rest of this mix call. With it, awaitMore blocks while
// m_lock is still held.
bool WaveMixer::streamReaches(Voice& voice, uint32_t frame) const {
    while (voice.stream && frame >= voice.frames) {
        uint32_t ready = 0;
        bool complete = false;
        voice.stream->progress(ready, complete);
        voice.frames = ready / voice.format.blockAlign;
        if (complete) {
            voice.stream = nullptr;
        } else if (frame >= voice.frames) {
            if (!m_waitForStreams) return false;
            voice.stream->awaitMore(ready);
        }
    }
    return true;
}

// Counts down the loops. The last loop clears pcm, which frees the handle for its next write, and
// then runs done under m_lock.
void WaveMixer::endLoop(Voice& voice) {
    voice.position = 0;
    if (--voice.loopsLeft == 0) {
        voice.pcm = nullptr;
        if (voice.done) voice.done();
    }
}

void WaveMixer::mixVoice(Voice& voice, int16_t* out, uint32_t frames) {
    // Source frames per output frame, 16.16, with the playback rate applied.
    const uint64_t step = (static_cast<uint64_t>(voice.format.samplesPerSec) * voice.rate) / m_outputRate;
    const int32_t left = static_cast<int32_t>(voice.volume & 0xFFFF);
    const int32_t right = static_cast<int32_t>(voice.volume >> 16);
    for (uint32_t i = 0; i < frames && voice.pcm; ++i) {
        uint32_t frame = static_cast<uint32_t>(voice.position >> 16);
        // Only where a stream fell silent may the end lie here rather than after a step.
        if (!streamReaches(voice, frame)) return;
        if (frame >= voice.frames) {
            endLoop(voice);
            if (!voice.pcm) return;
            frame = 0;
        }
        // A volume word of 0xFFFF leaves the sample unchanged, and 0 mutes that side.
        const int64_t l = static_cast<int64_t>(sample(voice, frame, 0)) * left / 0xFFFF;
        const int64_t r = static_cast<int64_t>(sample(voice, frame, 1)) * right / 0xFFFF;
        out[2 * i] = saturate(out[2 * i] + static_cast<int32_t>(l));
        out[2 * i + 1] = saturate(out[2 * i + 1] + static_cast<int32_t>(r));
        // played grows by the whole source frames that this step crossed.
        const uint64_t before = voice.position >> 16;
        voice.position += step;
        voice.played += (voice.position >> 16) - before;
        const uint32_t next = static_cast<uint32_t>(voice.position >> 16);
        // The loop ends as soon as the next position passes the end, so done fires in the same
        // call as the last sample rather than one frame later.
        if (streamReaches(voice, next) && next >= voice.frames) endLoop(voice);
    }
}

// Adds into out, which holds frames interleaved stereo pairs that the caller has already filled,
// for example with silence. Every done callback caused by an ending loop runs here, under m_lock.
void WaveMixer::mix(int16_t* out, uint32_t frames) {
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& [handle, voice] : m_voices) {
        if (voice.pcm) mixVoice(voice, out, frames);
    }
}
