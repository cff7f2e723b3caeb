// Start-up of the client against a bare Qt Widgets program, both on a private X server in the same
// run, one start of each in turn: the time from launch until the login dialog (the bare program's
// one dialog) is mapped, and the resident memory and the libraries mapped at that moment. Then the
// client's resident memory once a login against the simulated servers has settled, with the
// proportional set size of the client and of each web-engine helper it started, and its processor
// time over a minute idle on a chart and on the price table, with the wake-ups of each thread.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <QPushButton>  // the helpers of the program tests click buttons

#include "common/InnerCode.h"
#include "support/x11/PrivateXServer.h"
#include "quote/shell/MainWindow.h"
#include "shell/ProgramOnSimulators.h"
#include "tools/sim/MarketHandlers.h"
#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleMarket.h"
#include "tools/sim/http/HttpSimServer.h"
#include "tools/sim/http/SampleInfoFiles.h"
#include "tools/sim/http/SampleWebWindowFiles.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kLoginTitle = "登录服务器";
const char* const kBareTitle = "bare dialog";
const char* const kMainTitle = velmora::kMainCaption;
constexpr auto kWindowLimit = std::chrono::seconds(90);

// A process as the figures saw it when its window was mapped.
struct Start {
    pid_t pid = 0;
    double seconds = 0;
    double residentMb = 0;
    int libraries = 0;
    xcb_window_t window = XCB_NONE;
};

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// Shared libraries mapped into the process: distinct files named *.so or *.so.N.
int MappedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name.find(".so") != std::string::npos) files.insert(path);
    }
    return static_cast<int>(files.size());
}

// Proportional set size (shared pages divided among the processes that map them), in MB.
double PssMb(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);)
        if (line.rfind("Pss:", 0) == 0) return std::stod(line.substr(4)) / 1024.0;
    return 0;
}

std::string ReadProcFile(pid_t pid, const std::string& name) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

pid_t ParentOf(pid_t pid) {
    const std::string stat = ReadProcFile(pid, "stat");
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The processes started by `pid`, and theirs, with the role a web-engine helper names in its
// command line ("--type=zygote"), else the program's name; a process forked by another helper
// keeps its command line and is named after it ("zygote>zygote": the page's renderer).
std::vector<std::pair<pid_t, std::string>> Descendants(pid_t pid) {
    std::map<pid_t, pid_t> parents;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t child = static_cast<pid_t>(std::stol(name));
        parents[child] = ParentOf(child);
    }
    std::vector<std::pair<pid_t, std::string>> found;
    std::map<pid_t, std::string> roles;
    std::set<pid_t> tree{pid};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [child, parent] : parents) {
            if (!tree.contains(parent) || tree.contains(child)) continue;
            tree.insert(child);
            grew = true;
            std::string cmdline = ReadProcFile(child, "cmdline");
            std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
            std::string role = fs::path(cmdline.substr(0, cmdline.find(' '))).filename().string();
            if (const std::size_t type = cmdline.find("--type="); type != std::string::npos) {
                role = cmdline.substr(type + 7, cmdline.find(' ', type) - type - 7);
                if (const std::size_t sub = cmdline.find("--utility-sub-type="); sub != std::string::npos)
                    role += "(" + cmdline.substr(sub + 19, cmdline.find(' ', sub) - sub - 19) + ")";
            }
            if (const auto forker = roles.find(parent); forker != roles.end()) role = forker->second + ">" + role;
            roles[child] = role;
            found.emplace_back(child, role);
        }
    }
    return found;
}

// The threads of a process by name, with the times each gave up the processor to wait since it
// started (voluntary context switches): each is a wake-up when the wait ends. Involuntary ones
// (`involuntary` true) are the times another process took the processor away: the machine's load.
std::map<std::string, double> ThreadWakeUps(pid_t pid, bool involuntary = false) {
    std::map<std::string, double> wakeUps;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream status(entry.path() / "status");
        std::string name;
        double switches = 0;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.rfind(involuntary ? "nonvoluntary_ctxt_switches:" : "voluntary_ctxt_switches:", 0) == 0)
                switches += std::stod(line.substr(line.find(':') + 1));
        }
        wakeUps[name] += switches;
    }
    return wakeUps;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The benchmark's own connection to the server: it sees every top-level window mapped.
class Display {
public:
    explicit Display(const std::string& name) : c_(xcb_connect(name.c_str(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        utf8Name_ = Atom("_NET_WM_NAME");
        xcb_flush(c_);
    }
    ~Display() { xcb_disconnect(c_); }
    bool Ok() const { return !xcb_connection_has_error(c_); }

    // Waits until a window whose title begins with `title` is mapped (Qt may add the program's
    // name), or until `pid` ends or the limit passes.
    xcb_window_t WaitForMapped(const std::string& title, pid_t pid) {
        const auto limit = Clock::now() + kWindowLimit;
        while (Clock::now() < limit) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                if (::waitpid(pid, nullptr, WNOHANG) == pid) return XCB_NONE;
                pollfd wait{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&wait, 1, 20);
                continue;
            }
            const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
            const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : XCB_NONE;
            std::free(event);
            if (!mapped) continue;
            const std::string name = Title(window);
            mapped_[window] = name;
            if (name.starts_with(title)) return window;
        }
        return XCB_NONE;
    }

    // The largest window mapped so far whose title begins with `title` (the client's small
    // notifiers bear the main window's title too).
    xcb_window_t Mapped(const std::string& title) {
        xcb_window_t largest = XCB_NONE;
        std::uint32_t largestArea = 0;
        for (const auto& [window, name] : mapped_) {
            if (!name.starts_with(title)) continue;
            auto* geometry = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr);
            const std::uint32_t area = geometry ? std::uint32_t{geometry->width} * geometry->height : 0;
            std::free(geometry);
            if (area > largestArea) largest = window, largestArea = area;
        }
        return largest;
    }

    // The window's title now.
    std::string TitleOf(xcb_window_t window) { return Title(window); }

    // Waits until `window` is unmapped or destroyed, noting the windows mapped meanwhile.
    bool WaitForGone(xcb_window_t window) {
        const auto limit = Clock::now() + kWindowLimit;
        while (Clock::now() < limit) {
            xcb_generic_event_t* event = xcb_poll_for_event(c_);
            if (!event) {
                pollfd wait{xcb_get_file_descriptor(c_), POLLIN, 0};
                ::poll(&wait, 1, 20);
                continue;
            }
            const auto type = event->response_type & 0x7F;
            if (type == XCB_MAP_NOTIFY) {
                const xcb_window_t mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                mapped_[mapped] = Title(mapped);
            }
            const bool gone = (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == window) ||
                              (type == XCB_DESTROY_NOTIFY &&
                               reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window);
            std::free(event);
            if (gone) return true;
        }
        return false;
    }

    // Gives the window the keyboard and types Return into it.
    void PressReturn(xcb_window_t window) { Type(window, {XK_Return}); }

    // Gives the window the keyboard and types the keys into it.
    void Type(xcb_window_t window, const std::vector<xcb_keysym_t>& keys) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        for (const xcb_keysym_t key : keys) {
            const xcb_keycode_t code = xtest::Keycode(c_, key);
            xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        }
        xcb_flush(c_);
    }

private:
    xcb_atom_t Atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }
    std::string Title(xcb_window_t window) {
        auto* reply = xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, utf8Name_, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        std::string title;
        if (reply) title.assign(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }
    xcb_connection_t* c_;
    std::map<xcb_window_t, std::string> mapped_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t utf8Name_ = XCB_NONE;
};

// The X server, a root folder for the client against the simulated servers, and a private
// folder for the client's single-instance lock; for the whole benchmark program.
struct Stage {
    xtest::PrivateXServer server;
    std::string display;
    fs::path folder;
    sim::SampleMarket sample;
    sim::MarketServer market;
    std::unique_ptr<sim::HttpSimServer> http;
    std::unique_ptr<Display> x;

    Stage() {
        folder = fs::temp_directory_path() / ("velmora-bench-startup-" + std::to_string(::getpid()));
        fs::create_directories(folder / "root" / "System");
        fs::create_directories(folder / "tmp");
        fs::copy_file(VELMORA_TECHPARAM_FILE, folder / "root" / "System" / "techparam.cfg");
        sim::WriteSampleWebWindowFiles(folder / "root" / "web");
        // The news list, so that the bulletin line scrolls served headlines (the sample's other
        // info files apart: their messages would pop up notifiers).
        sim::WriteSampleInfoFiles(sample, folder / "info");
        fs::copy_file(folder / "info" / sim::kSampleNewsFile, folder / "root" / "web" / sim::kSampleNewsFile);
        http = std::make_unique<sim::HttpSimServer>(folder / "root" / "web");
        sim::RegisterMarketHandlers(market, sample);
        // Every web address from the HTTP server too (the home page among them): nothing is taken
        // from whatever else listens on the default port.
        std::string hosts;
        for (const char* key : {"HomePageURL", "ExchangeInfoURL", "WebInfoHost", "ExpertChatHost", "ForumHost",
                                "HelpArchiveHost", "AddOnHost", "WebProductHost", "SimTradeHost", "SignOnHost"})
            hosts += std::string(key) + "=" + http->Url("") + "\n";
        shelltest::WriteSimSettings(folder / "root", market.Port(), *http, "NewsMinePath=" + http->Url("/NewsMine/") + "\n",
                                    hosts);
        if (const auto program = xtest::FindProgram("Xvfb")) display = server.Start(*program, "1280x1024x24");
        if (!display.empty()) x = std::make_unique<Display>(display);
    }
    ~Stage() {
        x.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    bool Ok() const { return x && x->Ok(); }

    pid_t Spawn(const std::vector<std::string>& args) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            if (entry.starts_with("DISPLAY=") || entry.starts_with("QT_QPA_PLATFORM=") || entry.starts_with("TMPDIR="))
                continue;
            env.emplace_back(entry);
        }
        env.push_back("DISPLAY=" + display);
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("TMPDIR=" + (folder / "tmp").string());
        // The web engine refuses its sandbox as root; the demo starts it the same way.
        if (::geteuid() == 0) env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
        std::vector<char*> argv, envp;
        for (auto& a : const_cast<std::vector<std::string>&>(args)) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Starts a program and waits for its window; the figures are taken at once.
    bool StartUntil(const std::vector<std::string>& args, const std::string& title, Start& start) {
        const auto t0 = Clock::now();
        start.pid = Spawn(args);
        if (start.pid <= 0) return false;
        start.window = x->WaitForMapped(title, start.pid);
        start.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (start.window == XCB_NONE) return false;
        start.residentMb = ResidentMb(start.pid);
        start.libraries = MappedLibraries(start.pid);
        return true;
    }

    static void Stop(pid_t pid) {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        const auto limit = Clock::now() + std::chrono::seconds(10);
        while (::waitpid(pid, nullptr, WNOHANG) != pid) {
            if (Clock::now() > limit) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // Presses Return in the login dialog, waits for it to go and for the resident memory to
    // settle (less than a megabyte more in three seconds).
    bool LogIn(const Start& c) {
        x->PressReturn(c.window);
        if (!x->WaitForGone(c.window)) return false;
        double last = ResidentMb(c.pid);
        for (auto until = Clock::now() + std::chrono::seconds(60); Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            const double now = ResidentMb(c.pid);
            if (now - last < 1.0) break;
            last = now;
        }
        return true;
    }

    // The client built with this benchmark, or another build of it named by VELMORA_PROGRAM (to
    // compare two builds on the same machine).
    std::vector<std::string> Client() const {
        const char* other = std::getenv("VELMORA_PROGRAM");
        return {other && *other ? other : VELMORA_PROGRAM, "--root", (folder / "root").string()};
    }
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

// Pairs of starts, the bare dialog first, then the client; the time shown is the client's.
void BM_StartToLoginDialog(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.Ok()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    std::vector<double> client, bare, ratio, clientMb, bareMb, clientLibs, bareLibs;
    for (auto _ : state) {
        Start b, c;
        const bool bareOk = stage.StartUntil({VELMORA_BARE_DIALOG}, kBareTitle, b);
        Stage::Stop(b.pid);
        const bool clientOk = stage.StartUntil(stage.Client(), kLoginTitle, c);
        Stage::Stop(c.pid);
        if (!bareOk || !clientOk) {
            state.SkipWithError(bareOk ? "the client's login dialog did not appear" : "the bare dialog did not appear");
            return;
        }
        state.SetIterationTime(c.seconds);
        client.push_back(c.seconds), bare.push_back(b.seconds), ratio.push_back(c.seconds / b.seconds);
        clientMb.push_back(c.residentMb), bareMb.push_back(b.residentMb);
        clientLibs.push_back(c.libraries), bareLibs.push_back(b.libraries);
    }
    state.counters["client_ms"] = Median(client) * 1000;
    state.counters["bare_ms"] = Median(bare) * 1000;
    state.counters["time_ratio"] = Median(ratio);
    state.counters["client_rss_mb"] = Median(clientMb);
    state.counters["bare_rss_mb"] = Median(bareMb);
    state.counters["rss_ratio"] = Median(clientMb) / Median(bareMb);
    state.counters["client_libraries"] = Median(clientLibs);
    state.counters["bare_libraries"] = Median(bareLibs);
}
BENCHMARK(BM_StartToLoginDialog)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The client and the helper processes it started (the web engine's), in proportional set size.
struct Footprint {
    double clientMb = 0;
    std::map<std::string, std::pair<int, double>> helpers;  // role: count, MB
    std::vector<std::pair<std::string, double>> each;       // role, MB of each helper
    double TotalMb() const {
        double total = clientMb;
        for (const auto& [role, figures] : helpers) total += figures.second;
        return total;
    }
};

Footprint FootprintOf(pid_t pid) {
    Footprint f;
    f.clientMb = PssMb(pid);
    for (const auto& [child, role] : Descendants(pid)) {
        auto& [count, mb] = f.helpers[role];
        const double own = PssMb(child);
        ++count;
        mb += own;
        f.each.emplace_back(role, own);
    }
    return f;
}

// The client logged in against the simulated servers with its home page showing: the resident
// memory once it has grown by less than a megabyte in three seconds, then the proportional set
// size of the client and of its web-engine helpers once their sum has settled the same way.
void BM_ResidentAfterLogin(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.Ok()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    std::vector<double> mb, libs, total, client;
    std::map<std::string, std::vector<double>> helperMb, helperCount;
    std::vector<std::pair<std::string, double>> last;
    for (auto _ : state) {
        Start c;
        if (!stage.StartUntil(stage.Client(), kLoginTitle, c)) {
            Stage::Stop(c.pid);
            state.SkipWithError("the client's login dialog did not appear");
            return;
        }
        const auto t0 = Clock::now();
        if (!stage.LogIn(c)) {
            Stage::Stop(c.pid);
            state.SkipWithError("the login did not close the dialog");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        mb.push_back(ResidentMb(c.pid)), libs.push_back(MappedLibraries(c.pid));
        Footprint f = FootprintOf(c.pid);
        for (auto until = Clock::now() + std::chrono::seconds(30); Clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::seconds(3));
            Footprint now = FootprintOf(c.pid);
            const bool settled = now.TotalMb() - f.TotalMb() < 1.0;
            f = std::move(now);
            if (settled) break;
        }
        total.push_back(f.TotalMb()), client.push_back(f.clientMb);
        last = f.each;
        for (const auto& [role, figures] : f.helpers) {
            helperCount[role].push_back(figures.first);
            helperMb[role].push_back(figures.second);
        }
        Stage::Stop(c.pid);
    }
    state.counters["client_rss_mb"] = Median(mb);
    state.counters["client_libraries"] = Median(libs);
    state.counters["pss_total_mb"] = Median(total);
    state.counters["pss_client_mb"] = Median(client);
    // Each role's sum in the counters; each helper of the last start in the label.
    for (const auto& [role, values] : helperMb) state.counters["pss_" + role + "_mb"] = Median(values);
    std::string breakdown;
    for (const auto& [role, mbOfOne] : last) {
        char figure[32];
        std::snprintf(figure, sizeof figure, " %.1f MB", mbOfOne);
        breakdown += (breakdown.empty() ? "" : ", ") + role + figure;
    }
    state.SetLabel("helpers: " + breakdown);
}
BENCHMARK(BM_ResidentAfterLogin)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Processor time of the process (every thread, user and system), in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;  // the process has ended
    // The fields after the command name in parentheses: state is the third, utime the 14th.
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i)
        if (i >= 14) ticks += std::stod(field);
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// The client logged in (its home page open), then a view typed into the main window and shown in
// front of the home page, and nothing changing but the quote refresh: the processor time it uses
// over 60 s, in per cent of one core (its web-engine helpers' apart), and the wake-ups per second of each of its threads (those
// that woke at least once a second are named in the label). state.range(0): 0 = a share's chart,
// 1 = the price table ("61"), which asks for its rows every 3 s.
void BM_IdleOnView(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.Ok()) {
        state.SkipWithError("no X server (Xvfb)");
        return;
    }
    // What is typed, one entry after another: a share's code opens its chart; "61" then shows the
    // price table in its place.
    std::vector<std::string> typed(1);
    for (const auto& security : stage.sample.Securities())
        if (typed[0].empty() && security.kind == common::kKindAShare) typed[0] = security.code;
    if (state.range(0) == 1) typed.push_back("61");
    std::vector<double> percent, helperPercent, wakeUps, preemptions;
    std::map<std::string, double> threads;
    for (auto _ : state) {
        Start c;
        if (!stage.StartUntil(stage.Client(), kLoginTitle, c) || !stage.LogIn(c)) {
            Stage::Stop(c.pid);
            state.SkipWithError("the client did not log in");
            return;
        }
        const xcb_window_t main = stage.x->Mapped(kMainTitle);
        if (main == XCB_NONE) {
            Stage::Stop(c.pid);
            state.SkipWithError("the main window was not seen");
            return;
        }
        // Each view names itself in the main window's title.
        bool opened = true;
        for (const std::string& entry : typed) {
            const std::string before = stage.x->TitleOf(main);
            std::vector<xcb_keysym_t> keys;
            for (const char digit : entry) keys.push_back(static_cast<xcb_keysym_t>(XK_0 + (digit - '0')));
            keys.push_back(XK_Return);
            stage.x->Type(main, keys);
            const auto limit = Clock::now() + std::chrono::seconds(30);
            while (stage.x->TitleOf(main) == before && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            opened = opened && stage.x->TitleOf(main) != before;
        }
        if (!opened) {
            Stage::Stop(c.pid);
            state.SkipWithError("the view did not open");
            return;
        }
        std::this_thread::sleep_for(std::chrono::seconds(5));  // the view loads its data
        const double before = CpuSeconds(c.pid);
        const auto helpers = Descendants(c.pid);
        double helpersBefore = 0;
        for (const auto& [child, role] : helpers) helpersBefore += CpuSeconds(child);
        const auto wokenBefore = ThreadWakeUps(c.pid);
        const auto preemptedBefore = ThreadWakeUps(c.pid, true);
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(60));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        percent.push_back((CpuSeconds(c.pid) - before) / wall * 100);
        double helpersAfter = 0;
        for (const auto& [child, role] : helpers) helpersAfter += CpuSeconds(child);
        helperPercent.push_back((helpersAfter - helpersBefore) / wall * 100);
        double all = 0;
        for (const auto& [name, count] : ThreadWakeUps(c.pid)) {
            const auto was = wokenBefore.find(name);
            const double perSecond = (count - (was == wokenBefore.end() ? 0 : was->second)) / wall;
            threads[name] = perSecond;
            all += perSecond;
        }
        wakeUps.push_back(all);
        double preempted = 0;
        for (const auto& [name, count] : ThreadWakeUps(c.pid, true)) {
            const auto was = preemptedBefore.find(name);
            preempted += (count - (was == preemptedBefore.end() ? 0 : was->second)) / wall;
        }
        preemptions.push_back(preempted);
        state.SetIterationTime(wall);
        Stage::Stop(c.pid);
    }
    state.counters["cpu_percent"] = Median(percent);
    state.counters["helpers_cpu_percent"] = Median(helperPercent);
    state.counters["wakeups_per_s"] = Median(wakeUps);
    state.counters["preemptions_per_s"] = Median(preemptions);
    std::string label;
    for (const auto& [name, perSecond] : threads) {
        if (perSecond < 1) continue;
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.1f/s", perSecond);
        label += (label.empty() ? "" : ", ") + name + " " + figure;
    }
    state.SetLabel(label);
}
BENCHMARK(BM_IdleOnView)->ArgName("price_table")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
