// The host shell's message handling on the headless device, checked against the one ordered log of
// shell calls and the stand-in MIDlet's and canvas's calls: focus, settings, power, the system and
// volume keys, the key table, the stylus, orientation, clean-up and links.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/platform_test_support.h"
#include "app/host/application_impl.h"
#include "app/host/host_record.h"
#include "tests/support/log_capture.h"
#include "classlib/application.h"
#include "classlib/midlet/javax_microedition_midlet_midlet.h"
#include "host_fixture.h"
#include "platform/graphics/system_font.h"
#include "platform/device/system_messages.h"
#include "runtime/string.h"

namespace {

using HostShellTest = HostFixture;

// What a focus loss does, in order, and what the focus gain that follows does.
const Lines kFocusLoss{"shell powerQueue close", "pauseApp",         "hideNotify",      "shell allKeys 0",
                       "shell orientation 0",    "shell fullScreen 21", "shell minimize"};
// Both lists are compared line for line against the ordered log, so the repeated fullScreen 42
// entries and startApp coming after the keys are claimed are part of what the tests expect.
const Lines kFocusGain{"shell foreground", "shell fullScreen 42", "shell fullScreen 42", "shell show",
                       "shell allKeys 1",  "startApp",            "showNotify",          "shell powerQueue open"};

// Takes the left list by value and appends the right, so expected logs can be built from the
// shared constants without changing them.
Lines operator+(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Calls startHost rather than WinMain, so the log and state checked are those right after
// start-up, with no host loop running.
TEST_F(HostShellTest, StartsUpInThePhonesOrder) {
    makeDevice();
    ASSERT_EQ(Host::startHost(*device, HostOptions{}), 1);
    // The window is shown (and focused) before the runtime starts, so the first focus gain finds
    // no MIDlet yet; the MIDlet starts with the keys already claimed.
    EXPECT_EQ(take(), (Lines{"shell singleInstance", "shell createWindow", "shell foreground", "shell fullScreen 42",
                             "shell show", "shell foreground", "shell fullScreen 42", "shell fullScreen 42",
                             "shell show", "shell allKeys 1", "shell powerQueue open", "startApp",
                             "shell foreground", "shell fullScreen 42"}));
    EXPECT_TRUE(ApplicationImpl::getInstance()->active());
    EXPECT_TRUE(Host::isForegroundWindow());
}

// Another running copy ends with 0 after a single shell call, and a failed window ends with -1
// after one attempt; neither leaves an Application behind.
TEST_F(HostShellTest, EndsAtOnceWhenAnotherInstanceRunsOrNoWindowCanBeMade) {
    struct Case {
        const char* name;
        HeadlessOptions options;
        int result;
        Lines log;
    };
    HeadlessOptions second;
    second.anotherInstanceRunning = true;
    HeadlessOptions noWindow;
    noWindow.windowCreationFails = true;
    const Case cases[] = {
        {"another instance", second, 0, {"shell singleInstance taken"}},
        {"no window", noWindow, -1, {"shell singleInstance", "shell createWindow failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeDevice(c.options);
        LogCapture said;
        EXPECT_EQ(WinMain(*device, HostOptions{}), c.result);
        EXPECT_EQ(take(), c.log);
        EXPECT_EQ(Application::getApplication(), nullptr);
        // A second start says where the game is rather than ending without a word.
        EXPECT_EQ(said.contains("its window was brought to the front"), c.options.anotherInstanceRunning);
    }
}

// The log file belongs to the running copy: a second start that finds it must not empty it.
TEST_F(HostShellTest, TheLogFileTakesTheRunsOutputAndASecondStartLeavesItAlone) {
    const std::filesystem::path folder = temp.path() / "logs";
    std::filesystem::create_directories(folder);
    HostOptions options;
    options.logging = true;
    options.logFolder = folder;
    // Reads the whole log file into a string on each call, so the two runs can be compared byte
    // for byte.
    const auto readLog = [&folder] {
        std::ifstream in(folder / "log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    makeDevice();
    ASSERT_EQ(Host::startHost(*device, options), 1);
    // A refused link writes a known line, which gives the first run some output to look for in the
    // file.
    EXPECT_FALSE(Host::launchBrowser(u"file:///etc/passwd"));
    Host::cleanup();
    const std::string first = readLog();
    EXPECT_NE(first.find("launchBrowser: refused the link file:///etc/passwd\n"), std::string::npos) << first;

    HeadlessOptions second;
    second.anotherInstanceRunning = true;
    makeDevice(second);
    // These are the same options with logging on, but another copy holds the single-instance
    // claim, so the run ends with 0 and the file must read exactly as the first run left it.
    EXPECT_EQ(WinMain(*device, options), 0);
    EXPECT_EQ(readLog(), first);
}

TEST_F(HostShellTest, FocusLossPausesAndGainStartsAgainWithKeysClaimedOnlyWhileFocused) {
    start();
    step("0 focuslost");
    EXPECT_EQ(take(), kFocusLoss);
    EXPECT_FALSE(ApplicationImpl::getInstance()->active());
    EXPECT_FALSE(Host::isForegroundWindow());
    step("0 focusgained");
    EXPECT_EQ(take(), kFocusGain);
    EXPECT_TRUE(ApplicationImpl::getInstance()->active());
    // The focus handlers leave the paused flag to power and orientation.
    EXPECT_FALSE(Application::getApplication()->isPaused());
}

// While deactivated, a display turn causes no shell call and stays on the device; the correction
// waits for the next focus gain.
TEST_F(HostShellTest, ASettingsChangeActsOnlyWhileActivated) {
    start();
    step("0 focuslost");
    (void)take();
    step("0 orientation 90");
    EXPECT_EQ(take(), Lines{});
    EXPECT_EQ(device->displayOrientation(), Orientation::k90);

    // Focus gain turns the display back first thing; then, activated, a turn is undone at once.
    step("0 focusgained");
    // This matches kFocusGain except that an orientation 0 call sits between claiming the keys and
    // startApp, so the turn is undone before the MIDlet resumes.
    EXPECT_EQ(take(), (Lines{"shell foreground", "shell fullScreen 42", "shell fullScreen 42", "shell show",
                             "shell allKeys 1", "shell orientation 0", "startApp", "showNotify",
                             "shell powerQueue open"}));
    step("0 orientation 270");
    EXPECT_EQ(take(), Lines{"shell orientation 0"});
    EXPECT_EQ(device->displayOrientation(), Orientation::k0);
}

TEST_F(HostShellTest, PowerPausesAndResumesOnlyWhenThatChangesSomething) {
    start();
    struct Case {
        const char* event;
        Lines log;
        bool paused;
    };
    // The cases run in order against one host, each on the state the last one left: a power on
    // while running, a second suspend and an idle while paused log nothing, and unattended pauses
    // like suspend.
    const Case cases[] = {
        {"0 power on", {}, false},
        {"0 power suspend", {"pauseApp", "hideNotify"}, true},
        {"0 power suspend", {}, true},
        {"0 power idle", {}, true},
        {"0 power on", {"startApp", "showNotify"}, false},
        {"0 power unattended", {"pauseApp", "hideNotify"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        step(c.event);
        EXPECT_EQ(take(), c.log);
        EXPECT_EQ(Application::getApplication()->isPaused(), c.paused);
    }
}

// A system key's press reaches neither game nor shell. Its release minimises the window, runs the
// whole focus loss and costs 200 ms of device time. Only then is the key handed back to the shell:
// F3 as a down and an up, the others as an up alone.
TEST_F(HostShellTest, SystemKeysGoBackToTheShellAfterTheWindowIsMinimised) {
    start();
    struct Case {
        const char* key;
        Lines resent;
    };
    const Case cases[] = {
        {"HOME", {"shell keybd 36 up"}},
        {"ESC", {"shell keybd 27 up"}},
        {"F4", {"shell keybd 115 up"}},
        {"LWIN", {"shell keybd 91 up"}},
        {"F3", {"shell keybd 114 down", "shell keybd 114 up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        step(("0 keydown " + std::string(c.key)).c_str());
        EXPECT_EQ(take(), Lines{});  // no game event on the press
        const int64_t before = device->virtualClock().monotonicMillis();
        step(("0 keyup " + std::string(c.key)).c_str());
        EXPECT_EQ(take(), (Lines{"shell minimize"} + kFocusLoss + c.resent));
        EXPECT_EQ(device->virtualClock().monotonicMillis() - before, 200);
        // Regaining focus before the next key gives every case the same active start; its log is
        // dropped.
        step("0 focusgained");
        (void)take();
    }
}

// The packed volume holds one 16-bit level per channel, and each step moves the two on their own
// by 6553. For example, F7 takes the right channel from 65535 to 58982 (0xE666) and then to 52429
// (0xCCCD).
TEST_F(HostShellTest, VolumeKeysStepTheDeviceVolumeWithoutAGameEvent) {
    HeadlessOptions options;
    options.waveVolume = 0xFFFF0BB8;  // right full, left 3000
    start(options);
    step("0 keydown F6\n0 keyup F6");
    EXPECT_EQ(take(), Lines{"shell volume 0xFFFF2551"});  // 3000 + 6553; the full channel stays full
    step("0 keydown F7\n0 keyup F7\n0 keydown F7\n0 keyup F7");
    EXPECT_EQ(take(), (Lines{"shell volume 0xE6660BB8", "shell volume 0xCCCD0000"}));  // 3000 - 6553 stops at 0
}

TEST_F(HostShellTest, VolumeStepsSaturateAtBothEnds) {
    struct Case {
        uint32_t volume;
        bool up;
        uint32_t after;
    };
    // Downward, each channel clamps at 0 on its own: in 0x0BB81A00, 3000 falls to 0 while 6656 -
    // 6553 leaves 103 (0x67).
    const Case cases[] = {
        {0xFFFFFFFF, true, 0xFFFFFFFF},  {0xE665E665, true, 0xFFFFFFFF},  // 58981 or more: full
        {0x0000E664, true, 0x1999FFFD},  // 58980 + 6553 = 65533, not full
        {0x00001999, false, 0x00000000}, {0x0BB81A00, false, 0x00000067},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.volume << (c.up ? " up" : " down"));
        HeadlessOptions options;
        options.waveVolume = c.volume;
        // Each case starts a fresh host with its own volume and calls the step methods directly;
        // the clean-up at the end clears the host for the next start.
        start(options);
        if (c.up)
            ApplicationImpl::getInstance()->volumeUp();
        else
            ApplicationImpl::getInstance()->volumeDown();
        EXPECT_EQ(device->waveVolume(), c.after);
        Host::cleanup();
    }
}

// Each key is pressed and released, and both calls must carry the same code; ENTER, LEFT, DOWN and
// 5 all share -999.
TEST_F(HostShellTest, KeysReachTheCanvasAsThePhonesKeyCodes) {
    start();
    struct Case {
        const char* key;
        int code;
    };
    const Case cases[] = {{"ENTER", -999}, {"LEFT", -999}, {"DOWN", -999}, {"5", -999}, {"Q", 49}, {"W", 50},
                          {"J", 53},       {"C", 57},      {"K", 48},     {"F1", -6},  {"F2", -7}, {"F8", 42},
                          {"F9", 35},      {"B", 66},      {"F5", 116}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        step(("0 keydown " + std::string(c.key) + "\n0 keyup " + c.key).c_str());
        EXPECT_EQ(take(), (Lines{"keyPressed " + std::to_string(c.code), "keyReleased " + std::to_string(c.code)}));
    }
}

// Only a press that was down in the game when the focus went away loses its moves and its up; a
// focus lost with no press down (a click on another window, a minimise) drops nothing, and a press
// whose up came elsewhere ends at the next press.
TEST_F(HostShellTest, AFocusLossDropsOnlyTheRestOfThePressThatWasDown) {
    const struct {
        const char* what;
        const char* before;  // up to the focus loss
        Lines beforeSeen;
        const char* after;   // after the focus gain
        Lines afterSeen;
    } cases[] = {
        {"no press down", "", {},
         "0 stylusdown 20 30\n0 stylusmove 25 35\n0 stylusup 25 35",
         {"pointerPressed 20,30", "pointerDragged 25,35", "pointerReleased 25,35"}},
        {"no press down, and an up whose down came before the focus did", "", {},
         "0 stylusmove 10 10\n0 stylusup 10 10", {"pointerDragged 10,10", "pointerReleased 10,10"}},
        {"a whole tap before it", "0 stylusdown 5 6\n0 stylusup 5 6", {"pointerPressed 5,6", "pointerReleased 5,6"},
         "0 stylusmove 20 30\n0 stylusup 20 30", {"pointerDragged 20,30", "pointerReleased 20,30"}},
        {"a press down", "0 stylusdown 5 6", {"pointerPressed 5,6"},
         "0 stylusmove 10 10\n0 stylusup 10 10\n0 stylusdown 20 30\n0 stylusmove 25 35\n0 stylusup 25 35",
         {"pointerPressed 20,30", "pointerDragged 25,35", "pointerReleased 25,35"}},
        {"a press down whose up came elsewhere", "0 stylusdown 5 6", {"pointerPressed 5,6"},
         "0 stylusdown 20 30\n0 stylusmove 25 35\n0 stylusup 25 35",
         {"pointerPressed 20,30", "pointerDragged 25,35", "pointerReleased 25,35"}},
    };
    // Each case starts from a fresh host and ends with a clean-up, so no press carries over from
    // one case into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        step(c.before);
        EXPECT_EQ(take(), c.beforeSeen);
        // The loss and the gain come back to back with nothing between them; their shell and
        // lifecycle lines are dropped.
        step("0 focuslost\n0 focusgained");
        (void)take();
        step(c.after);
        EXPECT_EQ(take(), c.afterSeen);
        Host::cleanup();
    }
}

// Coordinates left of or above the window pass through unchanged, with no clamping to zero, down
// to -32768.
TEST_F(HostShellTest, StylusPointsLeftOfOrAboveTheWindowArriveNegative) {
    start();
    step("0 stylusdown -5 -7\n0 stylusmove -300 12\n0 stylusup 4 -32768");
    EXPECT_EQ(take(), (Lines{"pointerPressed -5,-7", "pointerDragged -300,12", "pointerReleased 4,-32768"}));
}

// With the scaling setting on, a screen other than 480x800 maps its points onto the portrait
// screen: the factors come from the screen's own size at each focus gain.
TEST_F(HostShellTest, StylusScalingMapsAnotherScreenSizeOntoThePortraitScreen) {
    start(HeadlessOptions{.screenWidth = 240, .screenHeight = 320});
    hostRecord().stylusScaling = true;
    // The factors are taken at focus gain, so scaling switched on after start-up needs this loss
    // and gain before it applies: 480 / 240 = 2 and 800 / 320 = 2.5.
    step("0 focuslost\n0 focusgained");
    EXPECT_FLOAT_EQ(hostRecord().stylusScaleX, 2.0f);
    EXPECT_FLOAT_EQ(hostRecord().stylusScaleY, 2.5f);
    (void)take();
    step("0 stylusdown 100 31\n0 stylusmove 239 319\n0 stylusup 239 319");
    // Scaled points round to the nearest pixel, with halves going up: 31 * 2.5 = 77.5 gives 78,
    // and the corner 239, 319 gives 478 and 797.5, which becomes 798.
    EXPECT_EQ(take(), (Lines{"pointerPressed 200,78", "pointerDragged 478,798", "pointerReleased 478,798"}));
    // Switched off again so the setting does not carry into later starts that read the same
    // record.
    hostRecord().stylusScaling = false;
}

// The display is turned behind the host's back, so the check finds the wrong orientation itself,
// returns false, pauses the MIDlet and turns the display back.
TEST_F(HostShellTest, AWrongOrientationPausesShowsPleaseWaitAndTurnsTheDisplayBack) {
    start();
    ASSERT_TRUE(device->setDisplayOrientation(Orientation::k90));
    (void)take();
    const int64_t framesBefore = device->frameCount();
    EXPECT_FALSE(Host::checkOrientation());
    EXPECT_EQ(take(), (Lines{"pauseApp", "hideNotify", "shell orientation 0"}));
    // While the please-wait screen stands the game may not paint, and exactly one frame, that
    // screen, is shown.
    EXPECT_TRUE(ApplicationImpl::getInstance()->repaintSuppressed());
    EXPECT_FALSE(ApplicationImpl::getInstance()->mayPaint());
    EXPECT_EQ(device->frameCount(), framesBefore + 1);

    // Red on black: the text's top line at half the height, centred across.
    const std::vector<uint16_t> screen = device->screenPixels();
    int left = 480, right = -1, top = 800, bottom = -1;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 480; ++x) {
            const uint16_t p = screen[static_cast<size_t>(y) * 480 + x];
            ASSERT_TRUE(p == 0 || p == 0xF800) << x << "," << y;
            if (p == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    const int textWidth = SystemFont::textWidth(getSystemMessage(SystemMessage::kPleaseWait));
    // The text is centred across the screen: for a text 200 pixels wide, cellLeft is (480 - 200) /
    // 2 = 140, so lit pixels must lie in [140, 340), in rows from 400 down to the font height.
    const int cellLeft = (480 - textWidth) / 2;
    EXPECT_GE(left, cellLeft);
    EXPECT_LT(right, cellLeft + textWidth);
    EXPECT_GE(top, 400);
    EXPECT_LT(bottom, 400 + SystemFont::height());

    // The first check left the display at 0, so a second one finds nothing wrong, returns true and
    // resumes the MIDlet.
    EXPECT_TRUE(Host::checkOrientation());
    EXPECT_EQ(take(), (Lines{"startApp", "showNotify"}));
}

// Start-up turns a 180-degree display to 0, and clean-up restores the start orientation and the
// shell after destroying the MIDlet; a second clean-up logs nothing.
TEST_F(HostShellTest, CleanUpRestoresTheStartOrientationAndTheShellOnce) {
    HeadlessOptions options;
    options.orientation = Orientation::k180;
    start(options);
    EXPECT_EQ(device->displayOrientation(), Orientation::k0);
    Host::cleanup();
    EXPECT_EQ(take(), (Lines{"shell powerQueue close", "destroyApp 1", "shell orientation 2", "shell redrawShell"}));
    EXPECT_EQ(Application::getApplication(), nullptr);
    Host::cleanup();
    EXPECT_EQ(take(), Lines{});
}

TEST_F(HostShellTest, PlatformRequestOpensOnlyPlainWebLinksAndMinimisesForThem) {
    start();
    javax_microedition_midlet_MIDlet* midlet = Application::getApplication()->midlet();
    ASSERT_NE(midlet, nullptr);
    // A plain https link is launched and the window is minimised, which runs the usual focus loss;
    // the focus gain after it restores the active state before the hostile links are tried.
    EXPECT_EQ(midlet->platformRequest(String::fromCString("https://example.com/brindlex?x=1")), 0);
    EXPECT_EQ(take(), (Lines{"shell launch https://example.com/brindlex?x=1", "shell minimize"} + kFocusLoss));
    step("0 focusgained");
    (void)take();

    const std::string longUrl = "https://example.com/" + std::string(3000, 'a');
    // Script, file and credential links, a space, a quote, a semicolon, a newline and an overlong
    // link must each be refused: platformRequest still returns 0, the shell sees nothing and
    // exactly one refusal line is logged.
    const char* hostile[] = {"javascript:alert(1)",       "file:///etc/passwd",       "https://exa mple.com/",
                             "https://example.com/\"x\"", "https://example.com/;rm",  "https://example.com/\nx",
                             "http://user@example.com/", longUrl.c_str()};
    for (const char* url : hostile) {
        SCOPED_TRACE(std::string(url).substr(0, 40));
        LogCapture log;
        EXPECT_EQ(midlet->platformRequest(String::fromCString(url)), 0);
        EXPECT_EQ(take(), Lines{});
        EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                                [](const std::string& line) { return line.rfind("launchBrowser: refused the link ", 0) == 0; }),
                  1);
        // No log line may hold a newline, so the link that contains one cannot split a logged line
        // in two.
        for (const std::string& line : log.lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    // A character outside ASCII cannot sneak through.
    EXPECT_FALSE(Host::launchBrowser(u"https://ex\u00E4mple.com/"));
}

}  // namespace
