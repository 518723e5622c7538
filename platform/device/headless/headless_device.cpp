// The headless device; see headless_device.h.
// Invariant: m_lock is never held while a message is sent to the window procedure, so handlers may
// call back into the device.
#include "platform/device/headless/headless_device.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/device/host_input.h"
#include "platform/graphics/png_writer.h"
#include "platform/device/url_policy.h"
#include "runtime/log.h"

// Width and height below 1 are raised to 1 before the buffer is sized, so a 0 by 800 option gives
// a 1 by 800 screen of zeroed pixels.
HeadlessDevice::HeadlessDevice(HeadlessOptions options)
    : m_options(options),
      m_orientation(options.orientation),
      m_volume(options.waveVolume),
      m_screen(static_cast<size_t>(std::max(options.screenWidth, 1)) * std::max(options.screenHeight, 1), 0) {
    // m_options was copied with the raw sizes; storing the clamped ones keeps screenWidth,
    // screenHeight and screenView in step with the size of m_screen.
    m_options.screenWidth = std::max(options.screenWidth, 1);
    m_options.screenHeight = std::max(options.screenHeight, 1);
}

// Only the events not yet released (from m_nextScript on) are kept, so events already delivered
// never come back.
void HeadlessDevice::addEvents(const std::vector<ScriptEvent>& events) {
    std::lock_guard lock(m_lock);
    std::vector<ScriptEvent> pending(m_script.begin() + static_cast<long>(m_nextScript), m_script.end());
    pending.insert(pending.end(), events.begin(), events.end());
    // A stable sort by time keeps the given order among equal times, with queued events ahead of
    // the new ones.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    m_script = std::move(pending);
    // The merged list holds only pending events, so release starts again from its front.
    m_nextScript = 0;
}

std::vector<std::string> HeadlessDevice::shellCalls() const {
    std::lock_guard lock(m_lock);
    return {m_shellCalls.begin(), m_shellCalls.end()};
}

void HeadlessDevice::clearShellCalls() {
    std::lock_guard lock(m_lock);
    m_shellCalls.clear();
}

void HeadlessDevice::setShellCallObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(m_lock);
    m_observer = std::move(observer);
}

// The observer runs while m_lock is held, so it must not call device methods that take that lock.
void HeadlessDevice::record(std::string call) {
    std::lock_guard lock(m_lock);
    if (m_observer) m_observer(call);
    // Once the record holds kShellCallLimit entries, each new call drops the oldest.
    if (m_shellCalls.size() == kShellCallLimit) m_shellCalls.pop_front();
    m_shellCalls.push_back(std::move(call));
}

void HeadlessDevice::post(const HostMessage& message) {
    std::lock_guard lock(m_lock);
    m_queue.push_back({false, message, {}});
}

// --- shell ---

bool HeadlessDevice::acquireSingleInstance() {
    // Both outcomes are recorded, so a test can tell a refused instance from a granted one.
    record(m_options.anotherInstanceRunning ? "singleInstance taken" : "singleInstance");
    return !m_options.anotherInstanceRunning;
}

bool HeadlessDevice::createWindow(WindowProc& proc) {
    if (m_options.windowCreationFails) {
        record("createWindow failed");
        return false;
    }
    record("createWindow");
    m_window.create(proc);
    return true;
}

void HeadlessDevice::setFullScreen(uint32_t flags) { record("fullScreen " + std::to_string(flags)); }

void HeadlessDevice::claimAllKeys(bool claim) { record(claim ? "allKeys 1" : "allKeys 0"); }

// Off the window thread the call is queued and made again at the next peekMessage, so it is
// recorded only when it actually runs.
void HeadlessDevice::showWindow(ShowCommand command) {
    if (!m_window.onWindowThread()) {
        m_window.defer([this, command] { showWindow(command); });
        return;
    }
    if (command == ShowCommand::Show) {
        record("show");
        m_window.show();
    } else {
        record("minimize");
        m_window.minimize();
    }
}

void HeadlessDevice::setForeground() {
    if (!m_window.onWindowThread()) {
        m_window.defer([this] { setForeground(); });
        return;
    }
    record("foreground");
    m_window.gainFocus();
}

void HeadlessDevice::resendKey(int32_t virtualKey, bool release) {
    record("keybd " + std::to_string(virtualKey) + (release ? " up" : " down"));
}

bool HeadlessDevice::launchUrl(const std::string& url) {
    // A refused link is logged through urlForLog and recorded without the URL.
    if (!Host::isLaunchableUrl(url)) {
        Log::warn("refused to open the link: %s", Host::urlForLog(url).c_str());
        record("launch refused");
        return false;
    }
    record("launch " + url);
    return true;
}

void HeadlessDevice::redrawShell() { record("redrawShell"); }

// --- events ---

void HeadlessDevice::releaseEventsDueBy(int64_t time) {
    std::lock_guard lock(m_lock);
    for (; m_nextScript < m_script.size() && m_script[m_nextScript].time <= time; ++m_nextScript) {
        const ScriptEvent& e = m_script[m_nextScript];
        HostMessage m;
        switch (e.kind) {
            case ScriptEvent::Kind::Power:
                // Unheard while the queue is closed or full, as on the phone.
                if (m_powerQueueOpen && m_power.size() < Power::kQueueCapacity)
                    m_power.push_back({Power::kTransition, static_cast<uint32_t>(e.a)});
                continue;
            case ScriptEvent::Kind::KeyDown: m = {HostMessageKind::KeyDown, e.a, 0, 0}; break;
            case ScriptEvent::Kind::KeyUp: m = {HostMessageKind::KeyUp, e.a, 0, 0}; break;
            // Stylus coordinates e.a and e.b are packed by makeStylusParam into the message's
            // second field.
            case ScriptEvent::Kind::StylusDown: m = {HostMessageKind::StylusDown, 0, Host::makeStylusParam(e.a, e.b), 0}; break;
            case ScriptEvent::Kind::StylusMove: m = {HostMessageKind::StylusMove, 0, Host::makeStylusParam(e.a, e.b), 0}; break;
            case ScriptEvent::Kind::StylusUp: m = {HostMessageKind::StylusUp, 0, Host::makeStylusParam(e.a, e.b), 0}; break;
            case ScriptEvent::Kind::Quit: m = {HostMessageKind::Quit, e.a, 0, 0}; break;
            case ScriptEvent::Kind::FocusLost:
            case ScriptEvent::Kind::FocusGained:
            case ScriptEvent::Kind::Orientation:
                // Focus and orientation events wait in the queue as actions, so they take effect
                // in order with the messages posted around them.
                m_queue.push_back({true, {}, e});
                continue;
        }
        m_queue.push_back({false, m, {}});
    }
}

// Runs from peekMessage with m_lock released, so window focus changes may send messages whose
// handlers call back into the device; only the orientation branch takes the lock itself.
void HeadlessDevice::act(const ScriptEvent& event) {
    switch (event.kind) {
        case ScriptEvent::Kind::FocusLost: m_window.loseFocus(); break;
        case ScriptEvent::Kind::FocusGained: m_window.gainFocus(); break;
        case ScriptEvent::Kind::Orientation: {
            std::lock_guard lock(m_lock);
            // SettingChange is posted only when the orientation really changes.
            if (m_orientation != event.a) {
                m_orientation = event.a;
                m_queue.push_back({false, {HostMessageKind::SettingChange, 0, 0, 0}, {}});
            }
            break;
        }
        default: break;
    }
}

// Audio is mixed up to the clock, deferred window calls run, and events due at the virtual clock's
// time are released, all before the queue is read.
bool HeadlessDevice::peekMessage(HostMessage& out) {
    m_wave.catchUp();
    m_window.runDeferred();
    releaseEventsDueBy(m_clock.monotonicMillis());
    for (;;) {
        QueueEntry entry;
        {
            std::lock_guard lock(m_lock);
            // An empty queue, or one that held only actions, yields false.
            if (m_queue.empty()) return false;
            entry = m_queue.front();
            m_queue.pop_front();
        }
        if (!entry.isAction) {
            out = entry.message;
            return true;
        }
        // Actions are performed and the loop goes on, so the caller only ever receives real
        // messages.
        act(entry.action);
    }
}

void HeadlessDevice::postQuit(int32_t exitCode) { post({HostMessageKind::Quit, exitCode, 0, 0}); }

// --- orientation and power ---

int32_t HeadlessDevice::displayOrientation() const {
    std::lock_guard lock(m_lock);
    return m_orientation;
}

// The call is recorded even when the orientation is unchanged, and it always succeeds.
bool HeadlessDevice::setDisplayOrientation(int32_t orientation) {
    record("orientation " + std::to_string(orientation));
    std::lock_guard lock(m_lock);
    if (m_orientation != orientation) {
        m_orientation = orientation;
        m_queue.push_back({false, {HostMessageKind::SettingChange, 0, 0, 0}, {}});
    }
    return true;
}

bool HeadlessDevice::openPowerQueue() {
    record("powerQueue open");
    std::lock_guard lock(m_lock);
    m_powerQueueOpen = true;
    return true;
}

void HeadlessDevice::closePowerQueue() {
    record("powerQueue close");
    std::lock_guard lock(m_lock);
    m_powerQueueOpen = false;
    // Closing drops notifications that were still unread.
    m_power.clear();
}

bool HeadlessDevice::readPowerNotification(PowerNotification& out) {
    // Releasing due events first lets power events that fall due be read without waiting for a
    // message peek.
    releaseEventsDueBy(m_clock.monotonicMillis());
    std::lock_guard lock(m_lock);
    if (m_power.empty()) return false;
    out = m_power.front();
    m_power.pop_front();
    return true;
}

// --- volume ---

uint32_t HeadlessDevice::waveVolume() const {
    std::lock_guard lock(m_lock);
    return m_volume;
}

void HeadlessDevice::setWaveVolume(uint32_t volume) {
    char text[32];
    // Eight hex digits: a volume of 0xFFFF records as "volume 0x0000FFFF". It is recorded before
    // m_lock is taken because record takes that lock itself.
    std::snprintf(text, sizeof text, "volume 0x%08X", volume);
    record(text);
    std::lock_guard lock(m_lock);
    m_volume = volume;
}

// --- screen ---

ConstSurface565 HeadlessDevice::screenView() const {
    return {m_screen.data(), m_options.screenWidth, m_options.screenHeight, m_options.screenWidth};
}

bool HeadlessDevice::drawScreen(const std::function<void(Surface565&)>& draw) {
    // A null drawer never counts as kept, and it also clears m_lastDrawer, so a drawer's next draw
    // is told the screen was overwritten.
    return drawScreenAgain(nullptr, [&](Surface565& screen, bool, WrittenAreas&) { draw(screen); });
}

bool HeadlessDevice::drawScreenAgain(const void* drawer, const ScreenRedraw& draw) {
    // Before createWindow succeeds nothing is drawn and false is returned.
    if (!m_window.created()) return false;
    std::lock_guard lock(m_screenLock);
    Surface565 surface{m_screen.data(), m_options.screenWidth, m_options.screenHeight, m_options.screenWidth};
    // Kept only when the same non-null drawer also made the previous draw.
    const bool kept = drawer && drawer == m_lastDrawer;
    m_lastDrawer = drawer;
    WrittenAreas drawn = wholeScreenDrawn(surface);
    // What the draw puts in `drawn` goes unused here, since the whole buffer is the screen.
    draw(surface, kept, drawn);
    ++m_frames;
    if (!m_captureFolder.empty()) {
        char name[32];
        // The frame number is padded to six digits: the seventh draw writes /frame_000007.png.
        std::snprintf(name, sizeof name, "/frame_%06lld.png", static_cast<long long>(m_frames));
        // A failed write is only logged; the draw still returns true.
        if (std::string why; !writePng565(m_captureFolder + name, screenView(), &why))
            Log::error("cannot write %s%s: %s", m_captureFolder.c_str(), name, why.c_str());
    }
    return true;
}

int64_t HeadlessDevice::frameCount() const {
    std::lock_guard lock(m_screenLock);
    return m_frames;
}

std::vector<uint16_t> HeadlessDevice::screenPixels() const {
    std::lock_guard lock(m_screenLock);
    // Returns a copy, so the caller can read the pixels while later draws go on.
    return m_screen;
}

bool HeadlessDevice::captureScreen(const std::string& path, std::string* why) const {
    std::lock_guard lock(m_screenLock);
    // Holds the screen lock, so no draw can change the pixels while the PNG is written.
    return writePng565(path, screenView(), why);
}

void HeadlessDevice::setFrameCaptureFolder(std::string folder) {
    std::lock_guard lock(m_screenLock);
    m_captureFolder = std::move(folder);
}
