// DirectShowPlayer: the graph's build (FluidSynth rendering on its own thread when the song is first
// needed), the renders the process keeps, its running state over the wave device, seeking by
// start offset, and volume in hundredths of a decibel.
#include "classlib/media/direct_show_player.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/media/decoded_sound.h"
#include "runtime/compiled.h"
#include "runtime/log.h"
#include "runtime/string.h"
#include "runtime/thread_state.h"

// The render thread owns only this record (never the player, never the object heap); the player
// joins the thread before it reads the result or frees the record. Once someone waits for it, the
// record is also the stream the wave device plays while the render goes on. A finished render is
// kept in the process's list of kept renders, which may drop its PCM while its player neither
// holds it nor plays it; the player then makes the record ready to render again.
struct DirectShowPlayer::Render final : WaveStream {
    std::vector<uint8_t> midi;
    std::atomic<bool> cancel{false};
    std::atomic<bool> urgent{false};  // someone waits for the PCM: the render goes before others
    DecodedSound sound;
    bool ok = false;
    std::thread thread;
    bool begun = false;  // the player's thread only, like renders
    int renders = 0;
    const std::atomic<bool>* playing = nullptr;  // the player's running flag: the device plays the PCM
    // What the render has to say (a fault or a cut) and the sound's name: whichever of the render
    // thread and nameForLog comes second says it, once.
    std::mutex noteLock;
    std::string note;
    std::string name;
    bool named = false;

    void sayWhenNamed() {
        if (note.empty() || !named) return;
        Log::warn("%s: %s", name.empty() ? "a MIDI sound" : name.c_str(), note.c_str());
        note.clear();
    }
    void setNote(std::string text) {
        std::lock_guard held(noteLock);
        note = std::move(text);
        sayWhenNamed();
    }
    void setName(std::string text) {
        std::lock_guard held(noteLock);
        name = std::move(text);
        named = true;
        sayWhenNamed();
    }
    // A note nobody named is still said, without a name.
    void sayUnnamed() {
        std::lock_guard held(noteLock);
        named = true;
        sayWhenNamed();
    }

    // The PCM made so far (under progressLock): `ready` bytes at `pcm`; `finished` once the render
    // has returned (its result then in ok and sound).
    std::mutex progressLock;
    std::condition_variable progressed;
    const uint8_t* pcm = nullptr;
    size_t ready = 0;
    bool sounding = false;
    bool finished = false;

    void publish(const uint8_t* at, size_t bytes, bool isSounding) {
        {
            std::lock_guard held(progressLock);
            pcm = at;
            ready = bytes;
            sounding = isSounding;
        }
        progressed.notify_all();
    }
    void finish() {
        {
            std::lock_guard held(progressLock);
            finished = true;
        }
        progressed.notify_all();
    }
    // Waits for `reached` (under progressLock): a wait for work that is sure to end, which a
    // virtual clock waits for. Parked unless the caller holds locks a collection may need; a
    // thread outside the runtime just waits.
    template <class F>
    void await(bool park, F reached) {
        auto wait = [&] {
            std::unique_lock held(progressLock);
            progressed.wait(held, reached);
        };
        if (!Runtime::detail::t_currentThreadState) {
            wait();
        } else if (park) {
            Runtime::runParkedAwaitingWork(wait);
        } else {
            Runtime::runAwaitingWork(wait);
        }
    }
    void progress(uint32_t& readyBytes, bool& complete) override {
        std::lock_guard held(progressLock);
        readyBytes = static_cast<uint32_t>(ready);
        complete = finished;
    }
    void awaitMore(uint32_t readyBytes) override {
        // The wave device waits here under its locks.
        await(false, [&] { return finished || ready > readyBytes; });
    }

    // The render itself, on its thread (or the player's when no thread can be had). Only the first
    // render of the song says what it has to say: one dropped and made again says nothing new.
    void run(bool first, bool threaded);
    // Back to a render that has not begun, once its thread has been joined.
    void reset();

    // The kept renders of the process (under Kept::lock): each finished one whose PCM is there.
    struct Kept {
        std::mutex lock;
        std::vector<Render*> renders;
        size_t bytes = 0;
        uint64_t uses = 0;
    };
    static Kept& kept() {
        // Never destroyed: a render thread may still keep its PCM while the process's statics go.
        static auto* list = new Kept;
        return *list;
    }
    // Under Kept::lock.
    bool isKept = false;
    bool held = false;     // the player holds the PCM for a start
    bool dropped = false;  // the PCM went while the song did not play
    size_t keptBytes = 0;
    uint64_t lastUse = 0;

    void keep();
    void forget();
    // Drops the least recently used kept renders that neither play nor are held (never `spare`)
    // until the kept ones fit kKeptRenderBytes; under Kept::lock. True when any was dropped.
    static bool trim(Kept& list, const Render* spare);
};

void DirectShowPlayer::Render::keep() {
    Kept& list = kept();
    bool any = false;
    {
        std::lock_guard locked(list.lock);
        isKept = true;
        keptBytes = sound.pcm.size();
        lastUse = ++list.uses;
        list.renders.push_back(this);
        list.bytes += keptBytes;
        any = trim(list, this);
    }
#if defined(__GLIBC__)
    // The allocator keeps freed pages of its heaps for the next allocation: hand them back, as a
    // dropped song's PCM is what makes room.
    if (any) malloc_trim(0);
#else
    (void)any;
#endif
}

void DirectShowPlayer::Render::forget() {
    Kept& list = kept();
    std::lock_guard locked(list.lock);
    if (!isKept) return;
    isKept = false;
    list.bytes -= keptBytes;
    list.renders.erase(std::find(list.renders.begin(), list.renders.end(), this));
}

bool DirectShowPlayer::Render::trim(Kept& list, const Render* spare) {
    bool any = false;
    while (list.bytes > kKeptRenderBytes) {
        Render* oldest = nullptr;
        for (Render* r : list.renders) {
            if (r == spare || r->held || (r->playing && r->playing->load())) continue;
            if (!oldest || r->lastUse < oldest->lastUse) oldest = r;
        }
        if (!oldest) break;
        std::vector<uint8_t>().swap(oldest->sound.pcm);
        oldest->dropped = true;
        oldest->isKept = false;
        list.bytes -= oldest->keptBytes;
        list.renders.erase(std::find(list.renders.begin(), list.renders.end(), oldest));
        any = true;
    }
    return any;
}

namespace {

constexpr const char* kGraphError = "ERROR - Could not construct a filter graph that will play the specified file.\n";

// The render's result as a note for the log: why it failed, or that the song was cut.
std::string renderNote(bool ok, const DecodedSound& sound, const std::string& why) {
    if (!ok) return "cannot be played: " + why;
    if (sound.cut) return "longer than " + std::to_string(Media::kMaxMidiSeconds) + " s; only that much is played";
    return {};
}

}  // namespace

void DirectShowPlayer::Render::run(bool first, bool threaded) {
    std::string why;
    const Media::RenderProgress follow = [this](const uint8_t* at, size_t bytes, bool isSounding) {
        publish(at, bytes, isSounding);
    };
    // Without a thread nobody follows the render while it runs, and nothing can cancel it.
    ok = Media::renderMidi(midi.data(), midi.size(), sound, threaded ? &cancel : nullptr, threaded ? &urgent : nullptr,
                           &why, threaded ? &follow : nullptr);
    if (ok) keep();
    finish();
    if (!first) return;
    if (!threaded) sayUnnamed();
    if (!cancel.load()) setNote(renderNote(ok, sound, why));
}

void DirectShowPlayer::Render::reset() {
    ok = false;
    sound = DecodedSound{};
    cancel.store(false);
    urgent.store(false);
    begun = false;
    std::lock_guard locked(progressLock);
    pcm = nullptr;
    ready = 0;
    sounding = false;
    finished = false;
}

void DirectShowPlayer::init(const uint8_t* data, jint length, const char* type) {
    m_type = type;
    m_state.store(UNREALIZED);
    m_loops = 1;
    if (!buildGraph(data, length)) Log::info(kGraphError);
}

// Only the song's bytes are taken here: the render begins when the song is first needed, so a
// player who never hears music costs no render.
bool DirectShowPlayer::buildGraph(const uint8_t* data, jint length) {
    if (std::strcmp(m_type, "audio/midi") != 0 || !data || length <= 0) return false;
    auto* render = new Render;
    render->midi.assign(data, data + length);
    render->playing = &m_running;
    m_render = render;
    m_rendered = false;
    return true;
}

void DirectShowPlayer::beginRender() {
    Render* render = m_render;
    if (!render || render->begun) return;
    render->begun = true;
    render->urgent.store(true);
    const bool first = ++render->renders == 1;
    try {
        render->thread = std::thread([render, first] { render->run(first, true); });
    } catch (const std::system_error&) {
        // No thread to spare: render here (a fault is said at once, the sound unnamed).
        render->run(first, false);
    }
}

void DirectShowPlayer::finishGraph() {
    Render* render = m_render;
    if (!render || m_rendered) return;
    m_rendered = true;
    for (;;) {
        beginRender();
        // Parked while the render finishes: a collection may run meanwhile, and a virtual clock
        // waits for it, so the moment the music starts does not depend on how fast the machine
        // renders.
        if (render->thread.joinable()) Runtime::runParkedAwaitingWork([render] { render->thread.join(); });
        Render::Kept& list = Render::kept();
        std::lock_guard locked(list.lock);
        if (!render->dropped) {
            if (render->ok) {
                // The PCM stays in the record, where the device may already be playing it from.
                m_pcm = render->sound.pcm.data();
                m_pcmLength = static_cast<uint32_t>(render->sound.pcm.size());
                m_format = render->sound.format;
                m_duration = render->sound.durationMicros;
            }
            break;
        }
        // Dropped before anyone took it: made again, as whoever asks needs it now.
        render->dropped = false;
        render->reset();
    }
    render->sayUnnamed();
}

void DirectShowPlayer::holdPcm() {
    Render* render = m_render;
    if (!render) return;
    bool dropped = false;
    {
        Render::Kept& list = Render::kept();
        std::lock_guard locked(list.lock);
        render->held = true;
        dropped = render->dropped;
        render->dropped = false;
    }
    if (!dropped) return;
    // Finished before it was dropped: the join does not wait for more than the thread's end.
    if (render->thread.joinable()) Runtime::runParkedAwaitingWork([render] { render->thread.join(); });
    render->reset();
    m_rendered = false;
    m_pcm = nullptr;
    m_pcmLength = 0;
}

void DirectShowPlayer::releasePcm() {
    Render* render = m_render;
    if (!render) return;
    Render::Kept& list = Render::kept();
    std::lock_guard locked(list.lock);
    render->held = false;
    render->lastUse = ++list.uses;
}

size_t DirectShowPlayer::keptRenderBytes() {
    Render::Kept& list = Render::kept();
    std::lock_guard locked(list.lock);
    return list.bytes;
}

const uint8_t* DirectShowPlayer::awaitSound() {
    Render* render = m_render;
    if (!render || m_rendered) return nullptr;
    beginRender();
    render->urgent.store(true);
    render->await(true, [render] { return render->finished || render->sounding; });
    std::lock_guard held(render->progressLock);
    if (render->finished) return nullptr;
    m_format = Media::kMidiFormat;
    return render->pcm;
}

void DirectShowPlayer::nameForLog(const char* name) {
    if (m_render) m_render->setName(name ? name : "");
}

bool DirectShowPlayer::graphBuilt() {
    finishGraph();
    return m_pcm != nullptr;
}

void DirectShowPlayer::settleRender() {
    if (m_render && m_render->begun) finishGraph();
}

void DirectShowPlayer::destroy() {
    if (m_state.load() != CLOSED) close();
}

void* DirectShowPlayer::getInterface(jint classId) {
    switch (classId) {
        case CID_javax_microedition_media_Controllable:
        case CID_javax_microedition_media_Player:
            return static_cast<javax_microedition_media_Player*>(this);
        case CID_javax_microedition_media_control_VolumeControl:
            return static_cast<javax_microedition_media_control_VolumeControl*>(this);
        default:
            return nullptr;
    }
}

Object* DirectShowPlayer::getControl(String* name) {
    BX_RETURN_IF_NULL(name, nullptr);
    return name->equalsCString("VolumeControl") ? this : nullptr;
}

void DirectShowPlayer::realize() {
    if (m_state.load() == UNREALIZED) m_state.store(REALIZED);
}

void DirectShowPlayer::prefetch() {
    if (m_state.load() != REALIZED) realize();
    if (m_state.load() == REALIZED) m_state.store(PREFETCHED);
}

void DirectShowPlayer::haltOutput() {
    if (m_handle != 0) m_wave->reset(m_handle);
    m_running.store(false);
}

void DirectShowPlayer::start() {
    const jint state = m_state.load();
    // A clip that has finished, or was stopped, plays again from its start position: the sound
    // engine pauses a channel with stop() and resumes it with start() (the menu music when the
    // window is shown again after being hidden), and keeps one prefetched player per sound; so
    // otherwise the music would stay silent after the first hide and a reused sound play only once.
    if (state == STOPPED || state == PAUSED || (state == STARTED && !m_running.load())) {
        haltOutput();
        m_state.store(PREFETCHED);
    }
    if (m_state.load() != PREFETCHED) prefetch();
    if (m_state.load() != PREFETCHED) return;
    holdPcm();
    struct Release {
        DirectShowPlayer* player;
        ~Release() { player->releasePcm(); }
    } release{this};
    // A song still rendering plays from its start as it is made, once it is known to sound.
    const uint8_t* stream = m_startOffset == 0 ? awaitSound() : nullptr;
    if (!stream) finishGraph();
    WaveDevice* device = m_handle != 0 ? m_wave : Platform::waveDevice();
    if (!stream && m_startOffset >= m_duration) m_startOffset = 0;
    if ((!m_pcm && !stream) || !device) {
        Log::info("ERROR - Could not switch filter graph to running state.\n");
        return;
    }
    if (m_handle == 0) {
        m_wave = device;
        m_handle = device->open(m_format, [this] { m_running.store(false); });
        if (m_handle != 0) putVolume(m_volume);
    }
    const uint64_t frame = static_cast<uint64_t>(m_startOffset) * m_format.samplesPerSec / 1000000;
    const uint64_t byte = std::min<uint64_t>(frame * m_format.blockAlign, m_pcmLength);
    m_running.store(true);
    // Loops after the first replay the whole clip; the first begins at the start position.
    const bool ok =
        m_handle != 0 &&
        (stream ? device->writeStream(m_handle, stream, *m_render, static_cast<uint32_t>(m_loops))
                : byte < m_pcmLength && device->write(m_handle, m_pcm + byte, m_pcmLength - static_cast<uint32_t>(byte),
                                                      byte == 0 ? static_cast<uint32_t>(m_loops) : 1));
    if (!ok) {
        m_running.store(false);
        Log::info("ERROR - Could not switch filter graph to running state.\n");
        return;
    }
    m_playedOffset = m_startOffset;
    m_state.store(STARTED);
}

void DirectShowPlayer::pause() {
    const jint state = m_state.load();
    if (state != PREFETCHED && state != STARTED) return;
    m_startOffset = getMediaTime();
    haltOutput();
    m_state.store(PAUSED);
}

void DirectShowPlayer::stop() {
    const jint state = m_state.load();
    if (state != PREFETCHED && state != STARTED) return;
    haltOutput();
    m_startOffset = 0;
    m_state.store(STOPPED);
}

void DirectShowPlayer::close() {
    // The device lets go of the PCM before the render that holds it stops.
    if (m_handle != 0) m_wave->close(m_handle);
    m_handle = 0;
    m_running.store(false);
    if (Render* render = m_render) {
        m_render = nullptr;
        render->cancel.store(true);
        if (render->thread.joinable()) Runtime::runParkedAwaitingWork([render] { render->thread.join(); });
        render->forget();
        delete render;
    }
    m_pcm = nullptr;
    m_pcmLength = 0;
    m_state.store(CLOSED);
}

jlong DirectShowPlayer::setMediaTime(jlong now) {
    if (m_state.load() >= REALIZED) finishGraph();
    if (m_state.load() < REALIZED || !m_pcm) return -1;
    haltOutput();
    m_startOffset = std::clamp<jlong>(now, 0, m_duration);
    return m_duration;
}

jlong DirectShowPlayer::getMediaTime() {
    if (m_state.load() >= REALIZED) finishGraph();
    if (m_state.load() < REALIZED || !m_pcm) return 0;
    uint32_t millis = 0;
    if (!m_running.load() || m_handle == 0 || !m_wave->positionMillis(m_handle, millis))
        return m_startOffset;
    // The position counts every loop: report the place inside the clip.
    const jlong played = m_playedOffset + static_cast<jlong>(millis) * 1000;
    return m_duration > 0 ? played % m_duration : 0;
}

jint DirectShowPlayer::getState() {
    const jint state = m_state.load();
    if (state < REALIZED) return 0;
    return m_running.load() ? state : 0;
}

jlong DirectShowPlayer::getDuration() {
    if (m_state.load() >= REALIZED) finishGraph();
    if (m_state.load() < REALIZED || !m_pcm) return 0;
    return m_duration;
}

String* DirectShowPlayer::getContentType() { return String::fromCString(m_type); }

void DirectShowPlayer::setLoopCount(jint count) {
    if (count == 0 || count == 1) return;
    realize();
    if (m_state.load() != REALIZED) prefetch();
    m_loops = count < 0 ? kEndlessLoops : count;
}

bool DirectShowPlayer::putVolume(jint hundredthsDb) {
    if (hundredthsDb < -10000 || hundredthsDb > 0) return false;
    m_volume = hundredthsDb;
    if (m_handle == 0) return true;
    const double gain = std::pow(10.0, hundredthsDb / 2000.0);
    const uint32_t word = hundredthsDb <= -10000 ? 0 : static_cast<uint32_t>(gain * 65535 + 0.5);
    return m_wave->setVolume(m_handle, word | (word << 16));
}

jint DirectShowPlayer::getLevel() {
    if (m_state.load() < REALIZED) return 0;
    return m_volume / 100;
}

bool DirectShowPlayer::isMuted() { return m_state.load() >= REALIZED && getLevel() == -100; }

jint DirectShowPlayer::setLevel(jint level) {
    if (m_state.load() < REALIZED) return -1;
    const jint previous = m_level;
    m_level = level;
    if (!putVolume(level)) {
        Log::info("ERROR - Could not set volume level.\n");
        return -1;
    }
    return previous;
}

void DirectShowPlayer::setMute(bool mute) {
    if (m_state.load() < REALIZED) return;
    if (!putVolume(mute ? -10000 : m_level)) Log::info("ERROR - Could not set volume level.\n");
}
