// The wave device contract on the headless device: handles, loops, reset, volume words, rate, and
// no done callback after close; time moves only with the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/device/headless/headless_device.h"

namespace {

// The fields in order are the format tag (1 = PCM), channels, rate, bytes per second, block align
// and bits per sample; for 8-bit mono, bytes per second equal the rate and a block is one byte.
WaveFormat mono8(uint32_t rate) { return WaveFormat{1, 1, rate, rate, 1, 8}; }

// 22050 Hz 8-bit mono at full positive level: each output frame maps to one input frame.
std::vector<uint8_t> loud(size_t frames) { return std::vector<uint8_t>(frames, 255); }

// The output interleaves left and right 16-bit samples; a frame counts when either of its two
// samples is nonzero, and a last odd sample is left out.
size_t nonSilentFrames(const std::vector<int16_t>& out) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) n += (out[i] != 0 || out[i + 1] != 0);
    return n;
}

// PCM made by a thread of its own, `piece` bytes at a time with a pause between: how fast it comes
// must not show in what the headless device plays.
class TrickledStream final : public WaveStream {
public:
    // The producer thread starts in the initialiser list but is declared last, so the mutex,
    // condition variable and counters it uses are already constructed before it runs.
    TrickledStream(size_t bytes, size_t piece)
        : m_thread([this, bytes, piece] {
              for (size_t made = 0; made < bytes;) {
                  std::this_thread::sleep_for(std::chrono::microseconds(50));
                  std::lock_guard held(m_lock);
                  // The last piece is cut short; with 3001 bytes in pieces of 700 the counts ready
                  // are 700, 1400, 2100, 2800, then 3001.
                  made = std::min(bytes, made + piece);
                  m_ready = static_cast<uint32_t>(made);
                  // Complete turns true under the same lock and at the same moment as the last
                  // bytes become ready, so a reader never sees complete with bytes still missing.
                  m_complete = made == bytes;
                  m_changed.notify_all();
              }
          }) {}
    // The destructor waits for the producer to finish making every byte, even if the device
    // stopped reading earlier.
    ~TrickledStream() override { m_thread.join(); }
    void progress(uint32_t& readyBytes, bool& complete) override {
        std::lock_guard held(m_lock);
        readyBytes = m_ready;
        complete = m_complete;
    }
    void awaitMore(uint32_t readyBytes) override {
        std::unique_lock held(m_lock);
        // The predicate guards against spurious wakeups, and against a notify that came before the
        // wait started, by checking the counters under the lock.
        m_changed.wait(held, [&] { return m_complete || m_ready > readyBytes; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    uint32_t m_ready = 0;
    bool m_complete = false;
    std::thread m_thread;
};

}  // namespace

TEST(WaveDeviceTest, OpensManyHandlesAndRejectsFormatsItCannotPlay) {
    HeadlessDevice device;
    WaveDevice& wave = device.waveDevice();
    std::vector<WaveHandle> handles;
    for (int i = 0; i < 32; ++i) handles.push_back(wave.open(mono8(22050), nullptr));
    // Handles are numbered from 1 in the order they are opened, which leaves 0 free to mean
    // failure in the rejections below.
    for (size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(handles[i], static_cast<WaveHandle>(i + 1));
    EXPECT_EQ(device.headlessWave().openHandles(), 32);
    EXPECT_EQ(wave.open(WaveFormat{2, 1, 22050, 22050, 1, 8}, nullptr), 0);   // not PCM
    EXPECT_EQ(wave.open(WaveFormat{1, 3, 22050, 66150, 3, 8}, nullptr), 0);   // three channels
    EXPECT_EQ(wave.open(WaveFormat{1, 2, 22050, 88200, 2, 16}, nullptr), 0);  // block align wrong
    EXPECT_EQ(wave.open(WaveFormat{1, 1, 0, 0, 1, 8}, nullptr), 0);           // no rate
    for (WaveHandle h : handles) EXPECT_TRUE(wave.close(h));
    // Closing a handle that is already closed fails.
    EXPECT_FALSE(wave.close(handles[0]));
    EXPECT_EQ(device.headlessWave().openHandles(), 0);
}

TEST(WaveDeviceTest, LoopsPlayTheBufferThatManyTimesThenReportDoneOnce) {
    HeadlessDevice device;
    // With no argument keepOutput sets no limit here; the bounded form is used further down.
    device.headlessWave().keepOutput();
    WaveDevice& wave = device.waveDevice();
    std::atomic<int> done{0};
    const WaveHandle h = wave.open(mono8(22050), [&] { ++done; });
    const std::vector<uint8_t> pcm = loud(2205);  // 100 ms
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 3));
    // A second write on a handle whose buffer is still playing is refused.
    EXPECT_FALSE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 1));  // already playing
    // Three loops are 6615 frames, 300 ms, so at 299 ms the clip has not finished and no done has
    // come.
    device.virtualClock().advance(299);
    device.headlessWave().catchUp();
    EXPECT_EQ(done.load(), 0);
    uint32_t millis = 0;
    ASSERT_TRUE(wave.positionMillis(h, millis));
    // 299 ms at 22050 Hz is 6592.95 frames, kept as 6592; 6592 frames are 298.95 ms, kept as 298.
    EXPECT_EQ(millis, 298u);  // 6592 frames played
    device.virtualClock().advance(200);
    const std::vector<int16_t> out = device.headlessWave().output();
    EXPECT_EQ(done.load(), 1);
    // After 499 ms the output holds 11002 frames (499 * 22050 / 1000, rounded down) as stereo
    // samples; only the 6615 looped frames are loud and the rest is silence.
    EXPECT_EQ(out.size(), 2u * (499 * 22050 / 1000));
    EXPECT_EQ(nonSilentFrames(out), 3u * 2205);
    // The unsigned 8-bit sample 255 sits 127 above the centre 128 and is widened to 16 bits by a
    // shift of 8, giving 32512 on both channels.
    EXPECT_EQ(out[0], 127 << 8);
    EXPECT_EQ(out[1], 127 << 8);
    EXPECT_TRUE(wave.close(h));
    // Closing after done has been delivered brings no second callback.
    EXPECT_EQ(done.load(), 1);
}

TEST(WaveDeviceTest, ResetDeliversDoneBeforeReturningAndCloseSilencesTheCallback) {
    HeadlessDevice device;
    WaveDevice& wave = device.waveDevice();
    std::vector<std::string> events;
    const WaveHandle h = wave.open(mono8(22050), [&] { events.push_back("done"); });
    const std::vector<uint8_t> pcm = loud(22050);
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 1));
    // The buffer is one second long, so after 100 ms it is still playing when reset is called.
    device.virtualClock().advance(100);
    EXPECT_TRUE(wave.reset(h));
    events.push_back("reset returned");
    EXPECT_TRUE(wave.reset(h));  // nothing queued: no second done
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 1));
    EXPECT_TRUE(wave.close(h));
    events.push_back("close returned");
    device.virtualClock().advance(2000);
    device.headlessWave().catchUp();
    // Both reset and close deliver the pending done before they return, and after close nothing
    // more arrives, even with 2000 ms advanced and caught up.
    EXPECT_EQ(events, (std::vector<std::string>{"done", "reset returned", "done", "close returned"}));
    EXPECT_EQ(device.headlessWave().calls(),
              (std::vector<std::string>{"open 1 22050/8/1", "write 1 22050 loops 1", "reset 1", "reset 1",
                                        "write 1 22050 loops 1", "close 1"}));
}

TEST(WaveDeviceTest, VolumeWordsScaleEachChannelAndRateChangesSpeed) {
    HeadlessDevice device;
    device.headlessWave().keepOutput();
    WaveDevice& wave = device.waveDevice();
    const WaveHandle h = wave.open(mono8(22050), nullptr);
    uint32_t volume = 0;
    ASSERT_TRUE(wave.volume(h, volume));
    // The volume word holds left in its low 16 bits and right in its high 16 bits, both full by
    // default.
    EXPECT_EQ(volume, 0xFFFFFFFFu);
    ASSERT_TRUE(wave.setVolume(h, 0x00008000));  // left half, right silent
    uint32_t rate = 0;
    ASSERT_TRUE(wave.playbackRate(h, rate));
    // The rate is fixed point with 16 fraction bits, so 0x10000 is normal speed and 0x20000
    // double.
    EXPECT_EQ(rate, 0x10000u);
    ASSERT_TRUE(wave.setPlaybackRate(h, 0x20000));  // double speed: 100 ms of clip in 50 ms
    EXPECT_FALSE(wave.setPlaybackRate(h, 0));
    const std::vector<uint8_t> pcm = loud(2205);
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 1));
    device.virtualClock().advance(100);
    const std::vector<int16_t> out = device.headlessWave().output();
    // Left is scaled by 0x8000 / 0xFFFF: 32512 * 32768 / 65535 gives 16256.
    EXPECT_EQ(out[0], static_cast<int16_t>((127 << 8) * 0x8000 / 0xFFFF));
    EXPECT_EQ(out[1], 0);
    // At double speed output frame k reads input frame 2k, so frames 0..1102 read input 0..2204:
    // 1103 loud frames.
    EXPECT_EQ(nonSilentFrames(out), 2205u / 2 + 1);
    EXPECT_EQ(device.headlessWave().calls().at(1), "volume 1 0x00008000");
    // The calls in order are open, volume, the good rate and then the refused zero rate, which is
    // recorded as failed.
    EXPECT_EQ(device.headlessWave().calls().at(3), "rate 1 0x00000000 failed");
}

// A stream plays as the same PCM written whole: the same output, the same moment of done, at any
// rate, whatever the pieces it comes in.
TEST(WaveDeviceTest, AStreamPlaysAsItsWholePcmWritten) {
    std::vector<uint8_t> pcm(3001);
    // The bytes vary from one frame to the next, so a piece joined in the wrong place would change
    // the output.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<uint8_t>(i * 7);
    struct Case {
        uint32_t rate;
        size_t piece;  // 0: written whole
    };
    // 0x18000 is 1.5 times speed; pieces of 1 and 13 do not divide 3001, and a piece of 3001
    // delivers the whole clip at once.
    const Case cases[] = {{0x10000, 0}, {0x10000, 1}, {0x10000, 700}, {0x10000, 3001}, {0x18000, 0}, {0x18000, 13}};
    std::vector<std::vector<int16_t>> outputs;
    std::vector<uint64_t> doneAt;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " " << c.piece);
        HeadlessDevice device;
        device.headlessWave().keepOutput();
        WaveDevice& wave = device.waveDevice();
        std::atomic<int> done{0};
        const WaveHandle h = wave.open(mono8(22050), [&] { ++done; });
        ASSERT_TRUE(wave.setPlaybackRate(h, c.rate));
        std::unique_ptr<TrickledStream> stream;
        if (c.piece == 0) {
            ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 2));
        } else {
            stream = std::make_unique<TrickledStream>(pcm.size(), c.piece);
            ASSERT_TRUE(wave.writeStream(h, pcm.data(), *stream, 2));
            EXPECT_EQ(device.headlessWave().calls().back(), "write 1 stream loops 2");
        }
        uint64_t ms = 0;
        // Time moves one millisecond at a time so the millisecond in which done arrives is caught
        // exactly, with 1000 ms as a limit against a hang.
        while (done.load() == 0 && ms < 1000) {
            device.virtualClock().advance(1);
            device.headlessWave().catchUp();
            ++ms;
        }
        doneAt.push_back(ms);
        // Another 50 ms past done takes the silence after the end into the compared output too.
        device.virtualClock().advance(50);
        outputs.push_back(device.headlessWave().output());
        EXPECT_TRUE(wave.close(h));
        EXPECT_EQ(done.load(), 1);
    }
    // Two loops are 6002 frames, 272.2 ms at 22050 Hz, so done comes in the 273rd millisecond.
    EXPECT_EQ(doneAt[0], 273u);  // two loops of 3001 frames end in the 273rd ms
    for (size_t i = 1; i < std::size(cases); ++i) {
        // Case 4 is the whole write at 1.5 times speed, the reference for case 5; cases at normal
        // speed compare with case 0.
        const size_t whole = cases[i].rate == 0x10000 ? 0 : 4;
        EXPECT_EQ(doneAt[i], doneAt[whole]) << i;
        EXPECT_EQ(outputs[i], outputs[whole]) << i;
    }
}

// A run keeps no audio unless asked, then no more than asked, and only the newest calls: however
// long it plays, its memory stays flat.
TEST(WaveDeviceTest, KeepsOutputOnlyWhenAskedAndBoundsItAndTheCallRecord) {
    HeadlessDevice device;
    WaveDevice& wave = device.waveDevice();
    const WaveHandle h = wave.open(mono8(22050), nullptr);
    const std::vector<uint8_t> pcm = loud(2205);
    // The largest loop count keeps the clip playing for the whole test.
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 0xFFFFFFFF));
    device.virtualClock().advance(1000);
    EXPECT_TRUE(device.headlessWave().output().empty());
    device.headlessWave().keepOutput(300);
    device.virtualClock().advance(1000);
    const std::vector<int16_t> out = device.headlessWave().output();
    // keepOutput(300) keeps at most 300 frames, 600 interleaved samples.
    ASSERT_EQ(out.size(), 2u * 300);
    EXPECT_EQ(nonSilentFrames(out), 300u);  // kept from the moment asked, mid-loop
    // Ten calls more than the record's limit push the oldest ten out; the newest is the one with
    // value kCallLimit + 9.
    for (size_t i = 0; i < HeadlessWaveDevice::kCallLimit + 10; ++i) ASSERT_TRUE(wave.setVolume(h, static_cast<uint32_t>(i)));
    const std::vector<std::string> calls = device.headlessWave().calls();
    ASSERT_EQ(calls.size(), HeadlessWaveDevice::kCallLimit);
    char newest[32];
    // The expected line follows the volume call's recorded form: eight uppercase hex digits after
    // 0x.
    std::snprintf(newest, sizeof newest, "volume 1 0x%08X", static_cast<unsigned>(HeadlessWaveDevice::kCallLimit + 9));
    EXPECT_EQ(calls.back(), newest);
}

TEST(WaveDeviceTest, RejectsPartialBlocksAndUnknownHandles) {
    HeadlessDevice device;
    WaveDevice& wave = device.waveDevice();
    // Two 16-bit channels make a block of 4 bytes.
    const WaveHandle h = wave.open(WaveFormat{1, 2, 22050, 88200, 4, 16}, nullptr);
    const std::vector<uint8_t> pcm(10, 0);
    EXPECT_FALSE(wave.write(h, pcm.data(), 10, 1));  // 2.5 blocks
    // A null buffer is refused even with a whole number of blocks.
    EXPECT_FALSE(wave.write(h, nullptr, 8, 1));
    // Handle 99 was never opened, so write, reset and position all fail on it.
    EXPECT_FALSE(wave.write(99, pcm.data(), 8, 1));
    EXPECT_FALSE(wave.reset(99));
    uint32_t millis = 0;
    EXPECT_FALSE(wave.positionMillis(99, millis));
}

TEST(WaveDeviceTest, WritesTheMixedOutputAsAWaveFile) {
    HeadlessDevice device;
    device.headlessWave().keepOutput();
    WaveDevice& wave = device.waveDevice();
    const WaveHandle h = wave.open(mono8(22050), nullptr);
    const std::vector<uint8_t> pcm = loud(220);
    ASSERT_TRUE(wave.write(h, pcm.data(), static_cast<uint32_t>(pcm.size()), 1));
    // 20 ms at 22050 Hz is 441 frames; the clip of 220 frames ends early, and the rest is silence
    // in the file.
    device.virtualClock().advance(20);
    const std::string path = ::testing::TempDir() + "wave_device_test_" + std::to_string(getpid()) + ".wav";
    ASSERT_TRUE(device.headlessWave().writeWav(path));
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> file(4096);
    file.resize(std::fread(file.data(), 1, file.size(), f));
    std::fclose(f);
    std::remove(path.c_str());
    // The file is a 44-byte header and then 441 stereo 16-bit frames of 4 bytes each.
    ASSERT_EQ(file.size(), 44u + 441 * 4);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    // Byte 22 of the standard WAV header is the low byte of the channel count.
    EXPECT_EQ(file[22], 2);                  // stereo
    // Bytes 40 and 41 are the low half of the data chunk's little-endian size.
    EXPECT_EQ(file[40] | (file[41] << 8), 441 * 4);
    // The first sample is read little-endian and is the loud level 32512.
    EXPECT_EQ(static_cast<int16_t>(file[44] | (file[45] << 8)), 127 << 8);
    // A path in a folder that does not exist makes writeWav return false.
    EXPECT_FALSE(device.headlessWave().writeWav("/nonexistent-folder/x.wav"));
}
