// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Measures start-up and the first click as a person meets them, on the display in $DISPLAY: from
// just before a program is started to the X server mapping its top-level window, and to the
// program's first drawing into that window (reported by the Damage extension); then, 0.4 s after
// that paint, as a person reacts, a click at the window's centre, where its button is (sent
// through the XTEST extension), and the time to the mapping of the dialog it opens. A second
// start of each program reads its resident memory once it has been idle for a while. Every
// program is started once to warm the caches, then the given number of times, in turns, every
// other turn backwards, so that the machine's load falls on all of them alike; the same watcher,
// with the same cost, measures each.
// Usage: quendrill_startup_probe RUNS PROGRAM WINDOW DIALOG
// PROGRAM is compared with WINDOW (the least Qt window) for the start-up and the idle memory, and
// with DIALOG (the least Qt program that builds the same dialog on the click) for the click.
#include "sqlite/TDeleter.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ; // handed on by posix_spawn

namespace {

using quendrill::TDeleter;
using TClock = std::chrono::steady_clock;
using TMilliseconds = std::chrono::duration<double, std::milli>;
constexpr auto kPatience = std::chrono::seconds(30);
// About the time a person takes to react to a window that has appeared.
constexpr auto kReaction = std::chrono::milliseconds(400);
// A program counts as idle once it has used no processor time for this long.
constexpr auto kIdleSpell = std::chrono::milliseconds(300);
constexpr auto kIdlePoll = std::chrono::milliseconds(20);

// A reply of the X server, which the caller frees with free(); through a function of ours, since
// a standard library function's address may not be taken.
void FreeReply(void* reply) noexcept {
    std::free(reply);
}
template <typename T> using TReply = std::unique_ptr<T, TDeleter<&FreeReply>>;

// A started program, stopped and reaped when the object goes.
class TChild {
public:
    explicit TChild(const std::string& program) {
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + program);
        }
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    TChild(TChild&&) = delete;
    TChild& operator=(TChild&&) = delete;
    ~TChild() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

    [[nodiscard]] pid_t Pid() const { return pid_; }
    [[nodiscard]] bool HasEnded() const {
        int status = 0;
        return waitpid(pid_, &status, WNOHANG) == pid_;
    }

private:
    pid_t pid_ = 0;
};

// The processor time the process has used so far, in clock ticks.
long long ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which may hold spaces; utime and stime are the 12th
    // and 13th of them.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    const std::vector<std::string> values{std::istream_iterator<std::string>(fields),
                                          std::istream_iterator<std::string>()};
    if (values.size() < 13) {
        throw std::runtime_error("cannot read the processor time of " + std::to_string(pid));
    }
    return std::stoll(values[11]) + std::stoll(values[12]);
}

// The resident memory of the process in KiB.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    throw std::runtime_error("cannot read the resident memory of " + std::to_string(pid));
}

// A program started, with its window mapped and painted.
struct TStarted {
    std::unique_ptr<TChild> child;
    xcb_window_t window = 0;
    double mappedMs = 0;  // from just before the start to the window's mapping
    double paintedMs = 0; // to the first drawing into it
    TClock::time_point painted;
};

class TWatcher {
public:
    TWatcher() : connection_(xcb_connect(nullptr, nullptr)) {
        xcb_connection_t* c = connection_.get();
        if (xcb_connection_has_error(c) != 0) {
            throw std::runtime_error("cannot connect to the X display in $DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(c, &xcb_test_id);
        if (damage == nullptr || damage->present == 0 || xtest == nullptr || xtest->present == 0) {
            throw std::runtime_error("the X server lacks the Damage or the XTEST extension");
        }
        damageNotify_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        // Damage answers only a client that has said which version it speaks.
        const TReply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        if (!version) {
            throw std::runtime_error("the Damage extension did not answer");
        }
        // Every top-level window is a child of the root: its creation and mapping are reported.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root_, XCB_CW_EVENT_MASK, &mask);
        const std::string name = "_NET_WM_PID";
        const TReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
            nullptr));
        if (!atom) {
            throw std::runtime_error("no _NET_WM_PID atom");
        }
        pidAtom_ = atom->atom;
        xcb_flush(c);
    }

    // Starts program and waits until its window is mapped and painted.
    TStarted Start(const std::string& program) {
        Drain();
        TStarted started;
        const auto start = TClock::now();
        started.child = std::make_unique<TChild>(program);
        const pid_t pid = started.child->Pid();
        Await(*started.child, program + " showed no painted window",
              [&](const xcb_generic_event_t& event, TClock::time_point at) {
                  const int type = event.response_type & 0x7f;
                  if (type == XCB_CREATE_NOTIFY) {
                      // Watched from its creation, before anything can draw into it.
                      const auto& create =
                          reinterpret_cast<const xcb_create_notify_event_t&>(event);
                      xcb_damage_create(connection_.get(), xcb_generate_id(connection_.get()),
                                        create.window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                      xcb_flush(connection_.get());
                  } else if (type == XCB_MAP_NOTIFY && started.window == 0) {
                      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
                      // Only the program's own window counts, not a late one of an earlier start.
                      if (map.override_redirect == 0 && PidOf(map.window) == pid) {
                          started.window = map.window;
                          started.mappedMs = TMilliseconds(at - start).count();
                      }
                  } else if (type == damageNotify_ && started.window != 0) {
                      const auto& damage =
                          reinterpret_cast<const xcb_damage_notify_event_t&>(event);
                      if (damage.drawable == started.window) {
                          started.painted = at;
                          started.paintedMs = TMilliseconds(at - start).count();
                          return true;
                      }
                  }
                  return false;
              });
        return started;
    }

    // Clicks the centre of the started program's window, a person's reaction after its paint,
    // and returns the milliseconds from the click to the mapping of the program's next window.
    double ClickToDialog(const TStarted& started) {
        xcb_connection_t* c = connection_.get();
        const TReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, started.window), nullptr));
        const TReply<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, started.window, root_, 0, 0), nullptr));
        if (!geometry || !origin) {
            throw std::runtime_error("cannot find the window on the screen");
        }
        const auto x = static_cast<std::int16_t>(origin->dst_x + geometry->width / 2);
        const auto y = static_cast<std::int16_t>(origin->dst_y + geometry->height / 2);
        xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, x, y, 0);
        xcb_flush(c);
        std::this_thread::sleep_until(started.painted + kReaction);
        Drain();
        const auto click = TClock::now();
        xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c);
        double shownMs = 0;
        Await(*started.child, "the click opened no dialog",
              [&](const xcb_generic_event_t& event, TClock::time_point at) {
                  if ((event.response_type & 0x7f) != XCB_MAP_NOTIFY) {
                      return false;
                  }
                  const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
                  if (map.override_redirect != 0 || map.window == started.window ||
                      PidOf(map.window) != started.child->Pid()) {
                      return false;
                  }
                  shownMs = TMilliseconds(at - click).count();
                  return true;
              });
        return shownMs;
    }

private:
    // Hands each event, with the time it was read, to handle until handle returns true.
    template <typename THandler>
    void Await(const TChild& child, const std::string& failure, THandler handle) {
        const auto start = TClock::now();
        while (TClock::now() - start < kPatience) {
            pollfd descriptor{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
            poll(&descriptor, 1, 100);
            while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_.get())}) {
                if (handle(*event, TClock::now())) {
                    return;
                }
            }
            if (xcb_connection_has_error(connection_.get()) != 0 || child.HasEnded()) {
                break;
            }
        }
        throw std::runtime_error(failure);
    }

    void Drain() {
        while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_.get())}) {
        }
    }

    pid_t PidOf(xcb_window_t window) {
        const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_.get(),
            xcb_get_property(connection_.get(), 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
            return 0;
        }
        return static_cast<pid_t>(
            *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
    }

    std::unique_ptr<xcb_connection_t, TDeleter<xcb_disconnect>> connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
    int damageNotify_ = 0;
};

// Waits until the program has used no processor time for a while, then reads its memory.
long IdleResidentKiB(const TChild& child) {
    const auto start = TClock::now();
    long long ticks = ProcessorTicks(child.Pid());
    auto quietSince = TClock::now();
    while (TClock::now() - quietSince < kIdleSpell) {
        if (TClock::now() - start > kPatience) {
            throw std::runtime_error("the program did not become idle");
        }
        std::this_thread::sleep_for(kIdlePoll);
        const long long now = ProcessorTicks(child.Pid());
        if (now != ticks) {
            ticks = now;
            quietSince = TClock::now();
        }
    }
    return ResidentKiB(child.Pid());
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Fixed(double value, int decimals) {
    std::vector<char> text(32);
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// What is measured of one program, one value per counted start.
struct TSamples {
    std::vector<double> mapped, painted, click, idleKiB;
};

void PrintRow(const std::string& program, const std::string& measure,
              const std::vector<double>& values, const std::string& unit) {
    if (values.empty()) {
        return;
    }
    const auto [fastest, slowest] = std::minmax_element(values.begin(), values.end());
    const int decimals = unit == "KiB" ? 0 : 1;
    std::cout << "| " << program << " | " << measure << " | " << values.size() << " | "
              << Fixed(Median(values), decimals) << ' ' << unit << " | "
              << Fixed(*fastest, decimals) << " | " << Fixed(*slowest, decimals) << " |\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5 || std::atoi(argv[1]) < 1) {
        std::cerr << "Usage: " << argv[0] << " RUNS PROGRAM WINDOW DIALOG\n";
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    enum { kProgram, kWindow, kDialog, kCount };
    const std::vector<std::string> programs(argv + 2, argv + argc);
    // Which programs open a dialog on the click, and which have their idle memory read.
    const std::array<bool, kCount> clicks = {true, false, true};
    const std::array<bool, kCount> weighed = {true, true, false};
    try {
        TWatcher watcher;
        std::vector<TSamples> samples(kCount);
        // One start: the window, then the click where there is a dialog to open.
        const auto startAndClick = [&](int which, bool counted) {
            const TStarted started = watcher.Start(programs[which]);
            const double click = clicks[which] ? watcher.ClickToDialog(started) : 0;
            if (counted) {
                samples[which].mapped.push_back(started.mappedMs);
                samples[which].painted.push_back(started.paintedMs);
                if (clicks[which]) {
                    samples[which].click.push_back(click);
                }
            }
        };
        for (int which = 0; which < kCount; ++which) {
            startAndClick(which, false); // caches warm, not counted
        }
        for (int run = 0; run < runs; ++run) {
            // Turn by turn, and every other turn backwards, so neither goes first each time.
            for (int i = 0; i < kCount; ++i) {
                startAndClick(run % 2 == 0 ? i : kCount - 1 - i, true);
            }
            for (int i = 0; i < kCount; ++i) {
                const int which = run % 2 == 0 ? i : kCount - 1 - i;
                if (weighed[which]) {
                    const TStarted started = watcher.Start(programs[which]);
                    samples[which].idleKiB.push_back(
                        static_cast<double>(IdleResidentKiB(*started.child)));
                }
            }
        }
        std::cout << "| program | measure | starts | median | fastest | slowest |\n"
                  << "|---|---|---:|---:|---:|---:|\n";
        for (int which = 0; which < kCount; ++which) {
            const std::string name = BaseName(programs[which]);
            PrintRow(name, "start to window mapped", samples[which].mapped, "ms");
            PrintRow(name, "start to window painted", samples[which].painted, "ms");
            PrintRow(name, "click to dialog mapped", samples[which].click, "ms");
            PrintRow(name, "resident memory once idle", samples[which].idleKiB, "KiB");
        }
        const auto ratio = [&](const std::vector<double> TSamples::*measure, int yardstick) {
            return Fixed(Median(samples[kProgram].*measure) / Median(samples[yardstick].*measure),
                         3);
        };
        const std::string program = BaseName(programs[kProgram]);
        const std::string window = BaseName(programs[kWindow]);
        const std::string dialog = BaseName(programs[kDialog]);
        std::cout << "\nratios of the medians:\n"
                  << "  window mapped, " << program << " / " << window << ": "
                  << ratio(&TSamples::mapped, kWindow) << '\n'
                  << "  window painted, " << program << " / " << window << ": "
                  << ratio(&TSamples::painted, kWindow) << '\n'
                  << "  click to dialog mapped, " << program << " / " << dialog << ": "
                  << ratio(&TSamples::click, kDialog) << '\n'
                  << "  resident memory once idle, " << program << " / " << window << ": "
                  << ratio(&TSamples::idleKiB, kWindow) << '\n';
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
