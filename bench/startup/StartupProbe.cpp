// SPDX-FileCopyrightText: 2026 The Quendrill developers
// SPDX-License-Identifier: MIT

// Measures start-up as a person sees it: from just before a program is started to the moment
// the X server maps its top-level window. Every program is started the given number of times
// (after one start each to warm the caches), in turns, so that the machine's load falls on all
// of them alike; the same watcher, with the same cost, measures each.
// Usage: quendrill_startup_probe RUNS PROGRAM...   (on the display in $DISPLAY)
#include <xcb/xcb.h>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ; // handed on by posix_spawn

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto kPatience = std::chrono::seconds(30);

struct TDisconnector {
    void operator()(xcb_connection_t* connection) const noexcept { xcb_disconnect(connection); }
};
struct TFree {
    void operator()(void* reply) const noexcept { std::free(reply); }
};
template <typename T> using TReply = std::unique_ptr<T, TFree>;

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

class TMapWatcher {
public:
    TMapWatcher() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_.get()) != 0) {
            throw std::runtime_error("cannot connect to the X display in $DISPLAY");
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        // Every top-level window is a child of the root: its mapping is reported to us.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_.get(), root_, XCB_CW_EVENT_MASK, &mask);
        const std::string name = "_NET_WM_PID";
        const TReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            connection_.get(),
            xcb_intern_atom(connection_.get(), 0, static_cast<std::uint16_t>(name.size()),
                            name.c_str()),
            nullptr));
        if (!atom) {
            throw std::runtime_error("no _NET_WM_PID atom");
        }
        pidAtom_ = atom->atom;
        xcb_flush(connection_.get());
    }

    // Milliseconds from just before the program starts to its window's mapping.
    double TimeToMappedWindow(const std::string& program) {
        Drain();
        const auto start = TClock::now();
        const TChild child(program);
        while (TClock::now() - start < kPatience) {
            pollfd descriptor{xcb_get_file_descriptor(connection_.get()), POLLIN, 0};
            poll(&descriptor, 1, 100);
            while (const TReply<xcb_generic_event_t> event{xcb_poll_for_event(connection_.get())}) {
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                    continue;
                }
                const auto mapped = TClock::now();
                const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
                // Only the program's own window counts, not a late one of an earlier start.
                if (map->override_redirect == 0 && PidOf(map->window) == child.Pid()) {
                    return std::chrono::duration<double, std::milli>(mapped - start).count();
                }
            }
            if (xcb_connection_has_error(connection_.get()) != 0 || child.HasEnded()) {
                break;
            }
        }
        throw std::runtime_error(program + " showed no window");
    }

private:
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

    std::unique_ptr<xcb_connection_t, TDisconnector> connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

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

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::cerr << "Usage: " << argv[0] << " RUNS PROGRAM...\n";
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> programs(argv + 2, argv + argc);
    try {
        TMapWatcher watcher;
        for (const std::string& program : programs) {
            (void)watcher.TimeToMappedWindow(program); // caches warm, not counted
        }
        std::vector<std::vector<double>> times(programs.size());
        for (int run = 0; run < runs; ++run) {
            // Turn by turn, and every other turn backwards, so neither goes first each time.
            for (std::size_t i = 0; i < programs.size(); ++i) {
                const std::size_t which = run % 2 == 0 ? i : programs.size() - 1 - i;
                times[which].push_back(watcher.TimeToMappedWindow(programs[which]));
            }
        }
        std::cout << "| program | starts | median ms | fastest ms | slowest ms |\n"
                  << "|---|---:|---:|---:|---:|\n";
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const auto [fastest, slowest] = std::minmax_element(times[i].begin(), times[i].end());
            std::cout << "| " << programs[i].substr(programs[i].find_last_of('/') + 1) << " | "
                      << times[i].size() << " | " << Fixed(Median(times[i]), 1) << " | "
                      << Fixed(*fastest, 1) << " | " << Fixed(*slowest, 1) << " |\n";
        }
        if (programs.size() == 2) {
            std::cout << "\nratio of the medians, first / second: "
                      << Fixed(Median(times[0]) / Median(times[1]), 3) << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
