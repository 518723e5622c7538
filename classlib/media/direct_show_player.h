// DirectShowPlayer: MIDI (and, by name only, AMR) clips. The "graph" is built at creation: MIDI is
// rendered by FluidSynth on a thread of its own, begun when the song is first needed (a start, or
// anything that needs its whole PCM), and played through the wave device; AMR has no renderer, so
// its graph fails and the player does nothing. VolumeControl in hundredths of a decibel.
// Invariants: the device's done callback only clears the running flag; PCM outlives the handle's
// use of it; a start from the clip's beginning waits, parked, only until the render has sounded and
// then plays the PCM as it is made (a stream); whatever else reads the PCM (times, duration,
// graphBuilt) first waits for the whole render, parked; a finished render is kept for the next
// play while the kept renders of the process fit kKeptRenderBytes, and beyond that the least
// recently played of those not playing is dropped and rendered again when next started; close
// closes the handle, then cancels a render still running and joins its thread.
#pragma once

#include <atomic>
#include <cstddef>

#include "classlib/media/javax_microedition_media_player.h"
#include "platform/device/wave_device.h"

struct DecodedSound;

class DirectShowPlayer final : public Object,
                               public javax_microedition_media_Player,
                               public javax_microedition_media_control_VolumeControl {
public:
    static constexpr jint PAUSED = 500, STOPPED = 600;
    static constexpr jint kEndlessLoops = 100000;
    // The finished renders the process keeps while they do not play: two of the game's longer
    // songs. A song that plays is never dropped, whatever this says.
    static constexpr size_t kKeptRenderBytes = 12u << 20;

    DirectShowPlayer() { setClassId(CID_javax_microedition_media_Player); }
    // type is "audio/midi" or "audio/amr"; the data is kept for the render (buildGraph).
    void init(const uint8_t* data, jint length, const char* type);

    void destroy() override;
    void* getInterface(jint classId) override;

    Object* getControl(String* name) override;
    ObjectArray* getControls() override { return nullptr; }
    void realize() override;
    void prefetch() override;
    void start() override;
    void stop() override;
    void deallocate() override {}
    void close() override;
    // Times in microseconds; setMediaTime stops output and moves the next start's position.
    jlong setMediaTime(jlong now) override;
    jlong getMediaTime() override;
    jint getState() override;
    jlong getDuration() override;
    String* getContentType() override;
    void setLoopCount(jint count) override;
    // The render's fault or cut is said as soon as both it and the name are known.
    void nameForLog(const char* name) override;
    // Not a Player slot: nothing calls it.
    void pause();

    jint getLevel() override;
    bool isMuted() override;
    jint setLevel(jint level) override;
    void setMute(bool mute) override;

    // Waits for the render, beginning it when it has not begun.
    [[nodiscard]] bool graphBuilt();
    // Waits for a render that has begun; begins none.
    void settleRender();
    // The PCM bytes of the finished renders kept in the process.
    [[nodiscard]] static size_t keptRenderBytes();

private:
    struct Render;

    bool buildGraph(const uint8_t* data, jint length);
    // Begins the render on its thread unless it has begun (urgent: someone waits for it).
    void beginRender();
    // Begins the render if it has not begun, waits for it and takes its PCM; the graph fails
    // without one.
    void finishGraph();
    // Holds the kept PCM for a start (nothing drops it meanwhile); a render dropped while the song
    // did not play is made ready to render again. releasePcm ends the hold.
    void holdPcm();
    void releasePcm();
    // Waits until the render still running has made a sounding sample, and returns where its PCM
    // is made; null when it has ended (or had been taken).
    [[nodiscard]] const uint8_t* awaitSound();
    bool putVolume(jint hundredthsDb);
    void haltOutput();

    const char* m_type;
    WaveFormat m_format;
    WaveDevice* m_wave;  // set with m_handle
    WaveHandle m_handle;
    Render* m_render;  // the render and then its PCM, until close
    bool m_rendered;   // finishGraph has taken the render's result (since the render last began)
    const uint8_t* m_pcm;
    uint32_t m_pcmLength;
    jlong m_duration;
    jlong m_startOffset;   // microseconds into the clip where the next start begins
    jlong m_playedOffset;  // where the running output began
    jint m_level;
    jint m_volume;  // hundredths of a decibel, as last put
    jint m_loops;
    std::atomic<jint> m_state;
    std::atomic<bool> m_running;
};
