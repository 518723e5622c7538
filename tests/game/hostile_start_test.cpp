// The program itself started over hostile files: a named pipe where the save's record lives, a
// deleted or damaged save index, a temporary a killed save left, a data file whose index names an
// entry twice or names what is no entry, a text pack shorter than the texts the game draws, an
// empty literal pool.
// Each run must end (nothing may block on the pipe), with the exit code and the first line it says
// about the fault: the home folder's faults in the log, the data file's on stderr before start. A
// home that cannot be written is said at start, and its lock still refuses a second run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/support/data_bar_variant.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unstressed_child.h"

namespace {

constexpr int kHomeInUseExit = 4;

// The first line of a file that says more than the run's progress.
std::string firstNotice(const std::filesystem::path& file) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("game state", 0) == 0 || line.rfind("static initialiser", 0) == 0) continue;
        return line;
    }
    return "(nothing)";
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string indexBytes(std::initializer_list<uint32_t> values) {
    std::string out;
    for (uint32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
    return out;
}

TEST(HostileStartTest, EachFaultEndsTheRunWithItsExitCodeAndOneLineNamingIt) {
    TempFolder temp;
    struct Case {
        const char* name;
        DataBarEdits data;  // none: the built data file
        void (*prepareHome)(const std::filesystem::path& home);
        int exitCode;
        const char* firstLine;  // its start, after the home folder or data file is put in for {}
        bool onStderr;
        std::vector<LeadingEntry> leading = {};  // entries put before the built data file's own
    };
    const Case cases[] = {
        {"pipe as the save's record",
         {},
         [](const std::filesystem::path& home) {
             std::ofstream(home / "rms_zarnquist.rs", std::ios::binary) << indexBytes({1, 1, 1});
             ASSERT_EQ(::mkfifo((home / "rms_zarnquist.rs.1.rs").c_str(), 0600), 0);
         },
         0, "record store {}/rms_zarnquist.rs: the index lists record 1, which is a named pipe, not a file; rebuilt", false},
        {"save index deleted",
         {},
         [](const std::filesystem::path& home) {
             std::ofstream(home / "rms_zarnquist.rs.1.rs", std::ios::binary)
                 << std::string("\x01\x00\x01\x01\x00\x00\x00\x09\x00\x00\x01", 11);
         },
         0, "record store {}/rms_zarnquist.rs: the index is damaged (it is missing or not a file); rebuilt from 1", false},
        {"index at the last id",
         {},
         [](const std::filesystem::path& home) {
             std::ofstream(home / "rms_zarnquist.rs", std::ios::binary) << indexBytes({0x7FFFFFFF, 0});
         },
         0, "record store {}/rms_zarnquist.rs: the index is damaged (its last id 2147483647", false},
        {"a temporary of an interrupted first save",
         {},
         [](const std::filesystem::path& home) {
             std::ofstream(home / "rms_zarnquist.rs", std::ios::binary) << indexBytes({0, 0});
             std::ofstream(home / "rms_zarnquist.rs.1.rs.tmpAb12Cd", std::ios::binary) << "\x01\x00";
         },
         0, "removed {}/rms_zarnquist.rs.1.rs.tmpAb12Cd, left by an interrupted save", false},
        {"a name twice, another level's first",
         {},
         [](const std::filesystem::path&) {},
         3, "brindlex: cannot use the data file {}: the index names \"level0\" twice (entries 0 and ", true,
         {{"level0", "level2"}}},
        {"an empty name",
         {},
         [](const std::filesystem::path&) {},
         3, "brindlex: cannot use the data file {}: the index holds an empty name (entry 0)", true,
         {{"", "app.jad"}}},
        {"a name out of the folder",
         {},
         [](const std::filesystem::path&) {},
         3, "brindlex: cannot use the data file {}: the index names \"../level0\" (entry 0): a name holds no", true,
         {{"../level0", "level0"}}},
        {"short text pack",
         {{"text_EN", shortTextPack(62)}},
         [](const std::filesystem::path&) {},
         3, "brindlex: cannot use the data file {}: the text pack text_EN holds 62 texts; the game draws 158", true},
        {"empty constants",
         {{"constants.bin", ""}},
         [](const std::filesystem::path&) {},
         3, "brindlex: cannot use the data file {}: constants.bin has no literal count", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = temp.path() / ("run" + std::to_string(n++));
        const auto home = folder / "home";
        std::filesystem::create_directories(home);
        c.prepareHome(home);
        std::filesystem::path data = BRINDLEX_DATA_BAR;
        if (!c.data.empty()) {
            data = folder / "data.bar";
            writeDataBarVariant(BRINDLEX_DATA_BAR, data, c.data);
        }
        if (!c.leading.empty()) {
            data = folder / "data.bar";
            writeDataBarWithLeadingEntries(BRINDLEX_DATA_BAR, data, c.leading);
        }
        const auto errors = folder / "stderr.txt";
        // timeout(1) turns a hang into exit 124 instead of a stuck suite.
        std::ostringstream line;
        line << kUnstressedChild << "timeout 120 '" << BRINDLEX_PROGRAM << "' --headless --log --frames 200 --data '"
             << data.string() << "' --home '" << home.string() << "' > /dev/null 2> '" << errors.string() << "'";
        const std::string command = line.str();
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << command;
        std::string expected = c.firstLine;
        expected.replace(expected.find("{}"), 2, c.onStderr ? data.string() : home.string());
        const std::string said = firstNotice(c.onStderr ? errors : home / "log.txt");
        EXPECT_EQ(said.rfind(expected, 0), 0u) << said;
    }
}

// The program started with the save index deleted, or cut to 0 bytes, and level 9 reached in the
// record: the record stays as it was, the index is written again listing it, and the next start
// reads level 9.
TEST(HostileStartTest, AStartWithTheSaveIndexDeletedOrEmptyKeepsTheHighestLevelReached) {
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "index cut to 0 bytes" : "index deleted");
        TempFolder temp;
        const auto home = temp.path() / "home";
        std::filesystem::create_directories(home);
        const std::string level9("\x01\x00\x01\x01\x00\x00\x00\x09\x00\x00\x01", 11);
        std::ofstream(home / "rms_zarnquist.rs.1.rs", std::ios::binary) << level9;
        if (cut) std::ofstream(home / "rms_zarnquist.rs", std::ios::binary).flush();
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const std::string command = "timeout 120 '" + std::string(BRINDLEX_PROGRAM) +
                                        "' --headless --log --frames 200 --data '" + BRINDLEX_DATA_BAR + "' --home '" +
                                        home.string() + "' > /dev/null 2>&1";
            const int status = std::system(command.c_str());
            ASSERT_TRUE(WIFEXITED(status)) << command;
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(readText(home / "rms_zarnquist.rs.1.rs"), level9);
            EXPECT_EQ(readText(home / "rms_zarnquist.rs"), indexBytes({1, 1, 1}));
            const bool rebuilt = readText(home / "log.txt").find("rebuilt from 1 record file(s)") != std::string::npos;
            EXPECT_EQ(rebuilt, run == 0) << "only the start that found no index rebuilds it";
        }
    }
}

// A home the program cannot write, for reasons the superuser obeys too: a process's folder under
// /proc (this test's own, so no other test shares it) takes no new files, and a regular file at the
// home's name is no folder. The first run says that progress will not be kept and locks the home
// itself; a second run on it is refused.
TEST(HostileStartTest, AHomeThatCannotBeWrittenIsSaidAtStartAndStillRefusesASecondRun) {
    TempFolder temp;
    const std::filesystem::path fileHome = temp.path() / "home-is-a-file";
    std::ofstream(fileHome) << "not a folder\n";
    for (const std::string& home : {"/proc/" + std::to_string(::getpid()), fileHome.string()}) {
        SCOPED_TRACE(home);
        const auto firstErrors = temp.path() / "first.txt", secondErrors = temp.path() / "second.txt";
        const std::string program = BRINDLEX_PROGRAM, data = BRINDLEX_DATA_BAR, errors = firstErrors.string();
        std::vector<const char*> argv{program.c_str(), "--headless", "--frames",   "1000000", "--data",
                                      data.c_str(),    "--home",     home.c_str(), nullptr};
        posix_spawn_file_actions_t files;
        ASSERT_EQ(posix_spawn_file_actions_init(&files), 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t first = -1;
        const int spawned =
            posix_spawn(&first, program.c_str(), &files, nullptr, const_cast<char**>(argv.data()), environ);
        posix_spawn_file_actions_destroy(&files);
        ASSERT_EQ(spawned, 0);
        const std::string notice =
            "brindlex: the home folder " + home + " cannot be written: progress will not be kept";
        bool said = false;
        for (int tries = 0; tries < 1200 && !said; ++tries) {
            said = readText(firstErrors).find(notice) != std::string::npos;
            if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(said) << readText(firstErrors);
        int firstStatus = 0;
        EXPECT_EQ(::waitpid(first, &firstStatus, WNOHANG), 0) << "the first run ended early";

        const std::string command = "timeout 120 '" + program + "' --headless --frames 20 --data '" + data +
                                    "' --home '" + home + "' > /dev/null 2> '" + secondErrors.string() + "'";
        const int status = std::system(command.c_str());
        ::kill(first, SIGKILL);
        (void)::waitpid(first, &firstStatus, 0);
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), kHomeInUseExit);
        EXPECT_EQ(firstNotice(secondErrors), "brindlex: another run is using the home folder " + home);
    }
    EXPECT_EQ(readText(fileHome), "not a folder\n");  // the file at the home's name is left as it was
}

// A home folder that can be written but not searched (mode 0600) takes no file either: it is said at
// start. The superuser searches any folder, so as root the run is made as an unprivileged user who
// owns the home.
TEST(HostileStartTest, AHomeThatCannotBeSearchedIsSaidAtStart) {
    TempFolder temp;
    const bool asRoot = ::geteuid() == 0;
    constexpr uid_t kUser = 65534;
    const std::filesystem::path home = temp.path() / "home";
    std::filesystem::create_directory(home);
    if (asRoot) {
        ASSERT_EQ(::chmod(temp.path().c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), kUser, kUser), 0);
    }
    ASSERT_EQ(::chmod(home.c_str(), 0600), 0);
    const std::string program = BRINDLEX_PROGRAM, data = BRINDLEX_DATA_BAR, homeText = home.string();
    const std::string errors = (temp.path() / "errors.txt").string();
    std::vector<const char*> argv{program.c_str(), "--headless", "--frames", "20", "--data", data.c_str(),
                                  "--home",        homeText.c_str(), nullptr};
    std::vector<const char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("BRINDLEX_GC_", 0) != 0) env.push_back(*e);
    env.push_back(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int out = ::open("/dev/null", O_WRONLY), err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
        if (asRoot && (::setgroups(0, nullptr) != 0 || ::setresgid(kUser, kUser, kUser) != 0 ||
                       ::setresuid(kUser, kUser, kUser) != 0))
            ::_exit(125);
        ::execve(program.c_str(), const_cast<char**>(argv.data()), const_cast<char**>(env.data()));
        ::_exit(127);
    }
    int status = 0;
    for (int tries = 0; tries < 2400 && ::waitpid(child, &status, WNOHANG) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(child, &status, WNOHANG) == 0) {
        ::kill(child, SIGKILL);
        (void)::waitpid(child, &status, 0);
        FAIL() << "the run on the unsearchable home did not end";
    }
    ::chmod(home.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 125) << "no unprivileged user to run as";
    EXPECT_EQ(firstNotice(errors), "brindlex: the home folder " + homeText +
                                       " cannot be written: progress will not be kept")
        << readText(errors);
}

// --help says what each flag does with its default, the keys and the exit codes, in a screen or two;
// and the window takes its icon from the data file, or says that it has none.
TEST(HostileStartTest, HelpSaysFlagsKeysAndExitCodes) {
    TempFolder temp;
    const auto out = temp.path() / "help.txt";
    const std::string command =
        "timeout 60 '" + std::string(BRINDLEX_PROGRAM) + "' --help > '" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string help = readText(out);
    for (const char* said : {"--headless", "--frames N", "headless, a pass is 10 ms of device time",
                             "in a window, at least 10 ms of wall time", "a headless run stops after 300", "--script FILE",
                             "--screenshot FILE", "--data FILE", "data.bar next to the executable", "--home DIR",
                             "$XDG_DATA_HOME/brindlex, else ~/.local/share/brindlex", "--log", "log.txt", "--help",
                             "Q W E A J D Z S C K", "F1 and F2 the soft keys", "mouse is the stylus", "Exit codes",
                             "2 a bad flag", "3 a data file that cannot be used", "4 another run uses the home"})
        EXPECT_NE(help.find(said), std::string::npos) << said;
    EXPECT_LE(std::count(help.begin(), help.end(), '\n'), 48) << "a screen or two";
}

TEST(HostileStartTest, TheWindowTakesItsIconFromTheDataFile) {
    TempFolder temp;
    const auto broken = temp.path() / "data.bar";
    writeDataBarVariant(BRINDLEX_DATA_BAR, broken, {{"icon.png", "not a picture"}});
    for (const std::string& data : {std::string(BRINDLEX_DATA_BAR), broken.string()}) {
        SCOPED_TRACE(data);
        const auto errors = temp.path() / "stderr.txt";
        // A window on SDL's dummy video driver (no display needed), its per-user lock in this test's folder.
        const std::string command =
            "DISPLAY=:brindlex-test SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
            temp.path().string() + "' timeout 120 '" + std::string(BRINDLEX_PROGRAM) + "' --frames 20 --data '" + data +
            "' --home '" + (temp.path() / "home").string() + "' > /dev/null 2> '" + errors.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 0) << readText(errors);
        EXPECT_EQ(readText(errors).find("running headless"), std::string::npos) << readText(errors);
        const bool none = readText(errors).find("brindlex: the data file " + data +
                                                " has no usable icon.png: the window has no icon") != std::string::npos;
        EXPECT_EQ(none, data == broken.string()) << readText(errors);
    }
}

// A screenshot into a folder that is not there fails the run with one line, which names the file
// and the reason.
TEST(HostileStartTest, AScreenshotThatCannotBeWrittenIsOneLine) {
    TempFolder temp;
    const std::string shot = (temp.path() / "missing" / "shot.png").string();
    const auto errors = temp.path() / "stderr.txt";
    const std::string command = std::string(kUnstressedChild) + "timeout 120 '" + BRINDLEX_PROGRAM +
                                "' --headless --frames 20 --data '" + BRINDLEX_DATA_BAR + "' --home '" +
                                (temp.path() / "home").string() + "' --screenshot '" + shot + "' > /dev/null 2> '" +
                                errors.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::vector<std::string> said;
    std::istringstream lines(readText(errors));
    for (std::string line; std::getline(lines, line);)
        if (line.find(shot) != std::string::npos) said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{"brindlex: cannot write the screenshot " + shot + ": No such file or directory"})
        << readText(errors);
}

// A second start while a window is open (SDL's dummy video driver, the per-user lock in this test's
// folder; its own home) says only that Brindlex is already open: it makes no window, so it neither
// opens a sound device nor says that it has none, though none could be opened.
TEST(HostileStartTest, ASecondStartSaysOnlyThatBrindlexIsOpen) {
    TempFolder temp;
    const std::string program = BRINDLEX_PROGRAM, data = BRINDLEX_DATA_BAR;
    const std::string firstHome = (temp.path() / "first").string(), runtime = "XDG_RUNTIME_DIR=" + temp.path().string();
    std::vector<std::string> env{"DISPLAY=:brindlex-test", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", runtime};
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("SDL_", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<const char*> argv{program.c_str(), "--log", "--frames", "1000000", "--data", data.c_str(),
                                  "--home", firstHome.c_str(), nullptr};
    posix_spawn_file_actions_t files;
    ASSERT_EQ(posix_spawn_file_actions_init(&files), 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = -1;
    const int spawned = posix_spawn(&first, program.c_str(), &files, nullptr, const_cast<char**>(argv.data()), envp.data());
    posix_spawn_file_actions_destroy(&files);
    ASSERT_EQ(spawned, 0);
    // The first has its window (and the lock) once its game runs.
    bool running = false;
    for (int tries = 0; tries < 1200 && !running; ++tries) {
        running = readText(temp.path() / "first" / "log.txt").find("game state") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(running) << readText(temp.path() / "first" / "log.txt");

    const auto errors = temp.path() / "second.txt";
    const std::string command = "DISPLAY=:brindlex-test SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver " + runtime +
                                " timeout 120 '" + program + "' --frames 20 --data '" + data + "' --home '" +
                                (temp.path() / "second").string() + "' > /dev/null 2> '" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ::kill(first, SIGKILL);
    int firstStatus = 0;
    (void)::waitpid(first, &firstStatus, 0);
    ASSERT_TRUE(WIFEXITED(status)) << command;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // What the program says (a sanitizer's summary after it is not the program's).
    std::vector<std::string> said;
    std::istringstream lines(readText(errors));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("brindlex", 0) == 0) said.push_back(line);
    EXPECT_EQ(said, std::vector<std::string>{"brindlex: Brindlex is already open; its window was brought to the front"});
}

}  // namespace
