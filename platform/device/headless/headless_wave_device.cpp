// The headless wave device: virtual-clock mixing, the call record and the WAVE file of the output.
#include "platform/device/headless/headless_wave_device.h"

#include <algorithm>
#include <cstdio>

HeadlessWaveDevice::HeadlessWaveDevice(ClockSource& clock)
    : m_clock(clock), m_startMillis(clock.monotonicMillis()) {}

void HeadlessWaveDevice::catchUp() {
    std::lock_guard<std::mutex> guard(m_lock);
    // The frames due are counted from the start each time, not added up from call to call, so
    // truncation never builds into drift. For example, 1000 ms gives 22050 frames and 1 ms gives
    // 22. A clock at or behind the start gives 0, and nothing is mixed.
    const int64_t elapsed = m_clock.monotonicMillis() - m_startMillis;
    const uint64_t due = elapsed > 0 ? static_cast<uint64_t>(elapsed) * kOutputRate / 1000 : 0;
    // In pieces, so a long jump of the clock needs no buffer of its size.
    constexpr uint32_t kPiece = 4096;
    // The buffer is interleaved stereo, two samples per frame.
    int16_t scratch[2 * kPiece];
    while (m_mixedFrames < due) {
        const uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(kPiece, due - m_mixedFrames));
        // The buffer is cleared for each piece, so the mixer starts from silence and not from the
        // last piece's samples.
        std::fill(scratch, scratch + 2 * frames, int16_t{0});
        m_mixer.mix(scratch, frames);
        // Room is the frames still allowed under m_keptLimit; size()/2 counts kept frames, and the
        // min stops it wrapping below zero. With a limit of 100, 96 kept and a piece of 4096, room
        // is 4.
        const uint64_t room = m_keptLimit - std::min<uint64_t>(m_keptLimit, m_output.size() / 2);
        const uint64_t kept = std::min<uint64_t>(room, frames);
        m_output.insert(m_output.end(), scratch, scratch + 2 * kept);
        // The whole piece counts as mixed even when none of it is kept, so the mix keeps pace with
        // the clock either way.
        m_mixedFrames += frames;
    }
}

void HeadlessWaveDevice::keepOutput(uint64_t frames) {
    // Mixing first means the frames due before this call are cleared below and never counted as
    // kept.
    catchUp();
    std::lock_guard<std::mutex> guard(m_lock);
    // The cap is 13,230,000 frames (22050 × 600).
    m_keptLimit = std::min(frames, kMaxKeptFrames);
    m_output.clear();
    // Releases the memory of what was kept before, not just its contents.
    m_output.shrink_to_fit();
}

std::vector<int16_t> HeadlessWaveDevice::output() {
    catchUp();
    std::lock_guard<std::mutex> guard(m_lock);
    // A copy taken under the lock, so mixing on other threads cannot change it while the caller
    // reads it.
    return m_output;
}

std::vector<std::string> HeadlessWaveDevice::calls() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return {m_calls.begin(), m_calls.end()};
}

void HeadlessWaveDevice::record(std::string call, bool ok) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The same text with " failed" added, so a failure is told apart from a success of the same
    // call.
    if (!ok) call += " failed";
    // At the limit the oldest entry is dropped first, so the record never holds more than
    // kCallLimit entries.
    if (m_calls.size() == kCallLimit) m_calls.pop_front();
    m_calls.push_back(std::move(call));
}

namespace {

// Little-endian, low byte first, as WAVE fields are: 0x12345678 is written as 78 56 34 12.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Turns 65536 into "0x00010000"; the 16-byte buffer holds the ten characters and the terminator.
std::string hex32(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

}  // namespace

bool HeadlessWaveDevice::writeWav(const std::string& path) {
    // output() mixes up to now first, so the file ends at the clock's current time.
    const std::vector<int16_t> samples = output();
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> file;
    file.insert(file.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size is the file length less its first 8 bytes: the 36 header bytes after them plus
    // the data.
    put32(file, 36 + bytes);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(file, 16);
    put16(file, 1);
    put16(file, 2);
    put32(file, kOutputRate);
    // Byte rate is rate × 2 channels × 2 bytes, which is 88200; the block align below is 4 bytes
    // per frame.
    put32(file, kOutputRate * 4);
    put16(file, 4);
    put16(file, 16);
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put32(file, bytes);
    // The cast keeps the two's-complement bits, so -1 is written as FF FF.
    for (int16_t s : samples) put16(file, static_cast<uint16_t>(s));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    // fclose is checked as well, since buffered bytes can still fail to reach the file when it
    // closes.
    return (std::fclose(f) == 0) && written;
}

WaveHandle HeadlessWaveDevice::open(const WaveFormat& format, std::function<void()> done) {
    // Each call first mixes up to now, so the frames before it play with the state before it.
    catchUp();
    const WaveHandle handle = m_mixer.open(format, std::move(done));
    record("open " + std::to_string(handle) + " " + std::to_string(format.samplesPerSec) + "/" +
               std::to_string(format.bitsPerSample) + "/" + std::to_string(format.channels),
           handle != 0);
    return handle;
}

bool HeadlessWaveDevice::write(WaveHandle handle, const uint8_t* pcm, uint32_t length, uint32_t loops) {
    catchUp();
    const bool ok = m_mixer.write(handle, pcm, length, loops);
    record("write " + std::to_string(handle) + " " + std::to_string(length) + " loops " + std::to_string(loops), ok);
    return ok;
}

bool HeadlessWaveDevice::writeStream(WaveHandle handle, const uint8_t* pcm, WaveStream& stream, uint32_t loops) {
    catchUp();
    const bool ok = m_mixer.writeStream(handle, pcm, stream, loops);
    record("write " + std::to_string(handle) + " stream loops " + std::to_string(loops), ok);
    return ok;
}

bool HeadlessWaveDevice::reset(WaveHandle handle) {
    catchUp();
    const bool ok = m_mixer.reset(handle);
    record("reset " + std::to_string(handle), ok);
    return ok;
}

bool HeadlessWaveDevice::restart(WaveHandle handle) {
    catchUp();
    const bool ok = m_mixer.restart(handle);
    record("restart " + std::to_string(handle), ok);
    return ok;
}

bool HeadlessWaveDevice::close(WaveHandle handle) {
    catchUp();
    const bool ok = m_mixer.close(handle);
    record("close " + std::to_string(handle), ok);
    return ok;
}

bool HeadlessWaveDevice::positionMillis(WaveHandle handle, uint32_t& millis) {
    catchUp();
    // Queries are not recorded in the call record.
    return m_mixer.positionMillis(handle, millis);
}

bool HeadlessWaveDevice::volume(WaveHandle handle, uint32_t& volume) {
    catchUp();
    return m_mixer.volume(handle, volume);
}

bool HeadlessWaveDevice::setVolume(WaveHandle handle, uint32_t volume) {
    catchUp();
    const bool ok = m_mixer.setVolume(handle, volume);
    record("volume " + std::to_string(handle) + " " + hex32(volume), ok);
    return ok;
}

bool HeadlessWaveDevice::playbackRate(WaveHandle handle, uint32_t& rate) {
    catchUp();
    return m_mixer.playbackRate(handle, rate);
}

bool HeadlessWaveDevice::setPlaybackRate(WaveHandle handle, uint32_t rate) {
    catchUp();
    const bool ok = m_mixer.setPlaybackRate(handle, rate);
    record("rate " + std::to_string(handle) + " " + hex32(rate), ok);
    return ok;
}
