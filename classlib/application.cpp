// Application: start-up and shutdown of a run, the MIDlet's lifecycle, input forwarding and the
// paint road. Calls into application code leave no exception pending on the host's threads: what
// one leaves behind is logged and dropped here, as the platform's event loop did.
#include "classlib/application.h"

#include <atomic>
#include <cstring>
#include <string>

#include "classlib/io/javax_microedition_io_resource_input_stream.h"
#include "classlib/lcdui/javax_microedition_lcdui_displayable.h"
#include "classlib/lcdui/javax_microedition_lcdui_graphics.h"
#include "classlib/lcdui/javax_microedition_lcdui_image.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "runtime/class_record.h"
#include "runtime/compiled.h"
#include "runtime/constant_pool.h"
#include "runtime/exceptions.h"
#include "runtime/log.h"
#include "runtime/memory_manager.h"
#include "runtime/method_trace.h"
#include "runtime/object_manager.h"
#include "runtime/static_class.h"
#include "runtime/string.h"
#include "runtime/thread_state.h"

namespace {

// The one live Application: init claims it with a compare-exchange and close clears it, so
// getApplication's acquire load sees either a fully claimed instance or null.
std::atomic<Application*> g_application{nullptr};

// How many slots rootSlot hands out; init and close loop over exactly these indices, so it must
// match the switch's four cases.
constexpr int kRootCount = 4;

// Logs and drops what a call into application code left pending.
void dropPending(const char* call) {
    // Names the leftover object's class when Class::forId knows its id, or falls back to "object",
    // then clears the exception so the next call into application code starts with none pending.
    Object* left = Runtime::getPendingException();
    if (!left) return;
    const ClassRecord* record = Class::forId(left->classId());
    Log::warn("uncaught %s left pending by %s", record ? record->name() : "object", call);
    Runtime::clearPendingException();
}

// A void* adapter so Runtime::runParked can take the recursive paint mutex.
void lockRecursive(void* lock) { static_cast<std::recursive_mutex*>(lock)->lock(); }

}  // namespace

Application::Application() = default;

Application::~Application() { close(); }

Application* Application::getApplication() { return g_application.load(std::memory_order_acquire); }

// Indices 0 to 2 pick their fields; 3, and any larger index, falls to m_screenGraphics.
Object** Application::rootSlot(int index) {
    switch (index) {
        case 0: return staticRootSlot(&m_midlet);
        case 1: return staticRootSlot(&m_current);
        case 2: return staticRootSlot(&m_screenImage);
        default: return staticRootSlot(&m_screenGraphics);
    }
}

bool Application::init(uint16_t* frameBuffer, HeapSizes sizes, StartupOrder order,
                       const std::function<void()>& beforeStatics) {
    Runtime::traceLog("Application::init");
    Application* none = nullptr;
    // Succeeds only when no Application is live; a second init fails here and leaves the first one
    // untouched.
    if (!g_application.compare_exchange_strong(none, this)) {
        Log::error("Application::init: another application is live");
        return false;
    }
    // On failure the claim is released again, so a later init can still try.
    if (Runtime::heapsReady() || !Runtime::initHeaps(sizes.objectHeap, sizes.nativeHeap)) {
        Log::error("Application::init: the heaps exist already or cannot be made");
        g_application.store(nullptr);
        return false;
    }
    m_objectManager = std::make_unique<ObjectManager>();
    // The roots are registered before any static initialiser runs, so the collector already sees
    // these fields, which are null at that point.
    for (int i = 0; i < kRootCount; ++i) m_objectManager->addRoot(rootSlot(i));
    m_paused = false;
    // Clearing first means that whatever dropPending reports next was left by beforeStatics or the
    // initialisers.
    Runtime::clearPendingException();
    if (beforeStatics) beforeStatics();
    StaticClass::initStatics(order);
    dropPending("the static initialisers");

    if (frameBuffer) {
        auto* screen = new javax_microedition_lcdui_Image();
        if (screen) {
            screen->attachFrameBuffer(frameBuffer, kScreenWidth, kScreenHeight);
            // RGB565 zero is black; 480 × 800 pixels × 2 bytes each clears 768,000 bytes.
            std::memset(frameBuffer, 0, sizeof(uint16_t) * kScreenWidth * kScreenHeight);
            setScreenImage(screen);
            // Whole copies onto the screen (the game's scene picture) then put back only what was
            // drawn over the last one, and a flush shows only what changed.
            m_screenDamage = std::make_unique<ImageDamage>();
            // The tracker is made after setScreenImage because setScreenImage drops any tracker
            // that already exists; made in the other order, it would be lost.
            screen->trackDamage(m_screenDamage.get());
        }
    }
    return true;
}

void Application::setScreenImage(javax_microedition_lcdui_Image* image) {
    Runtime::traceLog("Application::setScreenImage");
    // Another screen's writes are not this one's damage.
    if (m_screenImage) m_screenImage->trackDamage(nullptr);
    m_screenDamage.reset();
    m_screenImage = image;
    auto* g = Runtime::make<javax_microedition_lcdui_Graphics>(image);
    m_screenGraphics = g;
}

void Application::setScreenHost(ScreenHost* host) {
    // Taking the paint lock means a paint in progress never sees the host change halfway through a
    // frame.
    lockPaint();
    m_screenHost = host;
    m_paintLock.unlock();
}

void Application::startApp() {
    Runtime::traceLog("Application::startApp");
    // startApp runs once: a second call logs and returns.
    if (m_midlet) {
        Log::error("Application::startApp: the MIDlet is started already");
        return;
    }
    const MIDletClass* midletClass = applicationMIDletClass();
    if (!midletClass) {
        Log::error("Application::startApp: no MIDlet class is linked in");
        return;
    }
    javax_microedition_midlet_MIDlet* midlet = midletClass->allocate();
    if (!midlet) return;
    // The MIDlet is stored in its root slot before its constructor runs. If the constructor
    // throws, startApp is skipped, but m_midlet stays set.
    m_midlet = midlet;
    midletClass->construct(midlet);
    if (Runtime::pending()) return dropPending("the MIDlet's constructor");
    midlet->startApp();
    dropPending("startApp");
}

void Application::pause() {
    // m_paused is set only after the callbacks have run; without a MIDlet or a current
    // Displayable, nothing changes.
    if (m_paused || !m_midlet || !current()) return;
    pauseAndHide();
    m_paused = true;
}

void Application::resume() {
    if (!m_paused || !m_midlet || !current()) return;
    startAndShow();
    m_paused = false;
}

void Application::startAndShow() {
    if (!m_midlet || !current()) return;
    m_midlet->startApp();
    dropPending("startApp");
    // current() is read again because startApp may have set a new Displayable; showNotify goes to
    // whichever one is current afterwards.
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->showNotify();
        dropPending("showNotify");
    }
}

void Application::pauseAndHide() {
    if (!m_midlet || !current()) return;
    m_midlet->pauseApp();
    dropPending("pauseApp");
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->hideNotify();
        dropPending("hideNotify");
    }
}

void Application::lockPaint() {
    // The owning thread re-enters through try_lock; any other thread waits for the mutex inside
    // Runtime::runParked.
    if (m_paintLock.try_lock()) return;
    Runtime::runParked(lockRecursive, &m_paintLock);
}

void Application::repaint() {
    lockPaint();
    // With no host, every frame is painted and none is shown.
    if (!m_screenHost || m_screenHost->mayPaint()) {
        // paint takes the lock again, which the recursive mutex allows. Without a tracker the
        // whole frame is flushed. Otherwise the changed areas are offered, and the record is
        // cleared only when the host reports the frame shown, so after a refusal the areas keep
        // adding up.
        paint();
        // What was drawn on the screen since the last frame shown through the host.
        if (m_screenHost && !m_screenDamage)
            m_screenHost->flush();
        else if (m_screenHost && m_screenHost->flushChanged(m_screenDamage->sinceFlush))
            m_screenDamage->sinceFlush.clear();
    }
    m_paintLock.unlock();
}

void Application::paint() {
    lockPaint();
    // The screen Graphics and Image are each read once, so the checks and the drawing use the same
    // pair.
    javax_microedition_lcdui_Graphics* g = m_screenGraphics;
    javax_microedition_lcdui_Image* screen = m_screenImage;
    if (g && screen) {
        if (javax_microedition_lcdui_Displayable* d = current()) {
            // Undoes any leftover translation; a Graphics left at (30, -10) gets translate(-30,
            // 10) and is back at (0, 0).
            g->translate(jt::neg(g->getTranslateX()), jt::neg(g->getTranslateY()));
            g->setClip(0, 0, screen->getWidth(), screen->getHeight());
            g->setColor(0xFFFFFF);
            d->paint(g);
            dropPending("paint");
            // A piece held over the screen's last copy that the frame did not paint again shows
            // the copy's pixels.
            screen->endFrame();
            // A collection runs only after a Displayable has painted.
            if (m_objectManager) m_objectManager->gc(0);
        }
        // The clip is reset after every paint, because the Displayable's paint may have narrowed
        // it.
        g->setClip(0, 0, screen->getWidth(), screen->getHeight());
    }
    m_paintLock.unlock();
}

// The Displayable is read once, so a setCurrent from another thread cannot switch targets during
// the call. The other input handlers below work the same way.
void Application::keyPressed(jint code) {
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->keyPressed(code);
        dropPending("keyPressed");
    }
}

void Application::keyReleased(jint code) {
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->keyReleased(code);
        dropPending("keyReleased");
    }
}

void Application::pointerPressed(jint x, jint y) {
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->pointerPressed(x, y);
        dropPending("pointerPressed");
    }
}

void Application::pointerReleased(jint x, jint y) {
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->pointerReleased(x, y);
        dropPending("pointerReleased");
    }
}

void Application::pointerDragged(jint x, jint y) {
    if (javax_microedition_lcdui_Displayable* d = current()) {
        d->pointerDragged(x, y);
        dropPending("pointerDragged");
    }
}

String* Application::getStackTrace() {
    // The trace text is copied into a new String on the heap.
    const std::string text = Runtime::getStackTrace();
    return String::fromCString(text.c_str());
}

void Application::printStackTrace() { Runtime::printStackTrace(); }

void Application::destoryMIDlet() {
    Runtime::traceLog("Application::destoryMIDlet");
    if (!m_midlet) return;
    m_midlet->destroyApp(1);
    dropPending("destroyApp");
}

javax_microedition_lcdui_Displayable* Application::current() const {
    // atomic_ref needs a non-const reference, hence the cast. This acquire load pairs with
    // setCurrent's release store.
    return std::atomic_ref(const_cast<javax_microedition_lcdui_Displayable*&>(m_current)).load(std::memory_order_acquire);
}

void Application::setCurrent(javax_microedition_lcdui_Displayable* displayable) {
    std::atomic_ref(m_current).store(displayable, std::memory_order_release);
}

Application::CloseReport Application::close() {
    CloseReport report;
    // With no collector (never initialised, or already closed), close returns the default report:
    // zero bytes, heapsIntact false.
    if (!m_objectManager) return report;
    Runtime::traceLog("Application::close");
    if (m_midlet) {
        m_midlet->destroyApp(1);
        dropPending("destroyApp");
    } else {
        Runtime::traceLog("m_midlet is already NULL.");
    }
    // Every root and static is dropped before the kFreeAll collection, so nothing they referenced
    // survives it.
    m_midlet = nullptr;
    setCurrent(nullptr);
    if (m_screenImage) m_screenImage->trackDamage(nullptr);
    m_screenImage = nullptr;
    m_screenGraphics = nullptr;
    javax_microedition_io_ResourceInputStream::unloadArchiveIndex();
    StaticClass::releaseStatics();
    Runtime::setConstantPool(nullptr);
    Runtime::clearPendingException();

    m_objectManager->gc(ObjectManager::kFreeAll);
    // Any byte counted here outlived the final collection.
    report.objectHeapBytes = Runtime::objectHeap().usedBytes();
    report.nativeHeapBytes = Runtime::nativeHeap().usedBytes();
    report.heapsIntact = Runtime::objectHeap().walk() && Runtime::nativeHeap().walk();
    if (report.objectHeapBytes || report.nativeHeapBytes || !report.heapsIntact)
        Log::error("Application::close: %zu object-heap and %zu native-heap bytes outlived the final collection%s",
                   report.objectHeapBytes, report.nativeHeapBytes, report.heapsIntact ? "" : "; a heap is damaged");

    // The roots are removed with the same indices init added them with.
    for (int i = 0; i < kRootCount; ++i) m_objectManager->removeRoot(rootSlot(i));
    m_objectManager.reset();
    Runtime::destroyHeaps();
    m_screenHost = nullptr;
    m_midletHost = nullptr;
    // The slot is cleared last, so getApplication still returns this object while destroyApp and
    // the collection run.
    g_application.store(nullptr);
    return report;
}
