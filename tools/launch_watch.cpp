// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and prints how long it took, in milliseconds, until its
// first window was mapped on the X display, waiting on the display's own
// events rather than polling it. With --title, the window waited for is the
// first one mapped whose title holds TEXT (a program's first dialog, after
// its splash). Gives up after a time limit, and at once if the program ends
// first; the program is ended when its window is up.
//   launch_watch [--limit-ms N] [--title TEXT] program [arguments...]
// Exit status: 0 measured, 2 no display, 3 the program ended first,
// 4 no window within the limit, 5 the program could not be started.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Ends the program: politely, then for good if it lingers.
void endProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        poll(nullptr, 0, 10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Whether the window's title holds `text`; any title does when `text` is null.
bool titleHolds(Display* display, Window window, const char* text) {
    if (text == nullptr) {
        return true;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool holds = std::string_view(name).find(text) != std::string_view::npos;
    XFree(name);
    return holds;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    double limitMs = 10000;
    const char* title = nullptr;
    while (first + 1 < argc) {
        if (std::strcmp(argv[first], "--limit-ms") == 0) {
            limitMs = std::atof(argv[first + 1]);
        } else if (std::strcmp(argv[first], "--title") == 0) {
            title = argv[first + 1];
        } else {
            break;
        }
        first += 2;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--limit-ms N] [--title TEXT] program [arguments...]\n", argv[0]);
        return 64;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "launch_watch: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    // Every top-level window mapped on this display reaches us as MapNotify.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    // The program's own output would mix with the figure.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[first], &quiet, nullptr, argv + first, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        std::fprintf(stderr, "launch_watch: cannot start %s: %s\n", argv[first], std::strerror(spawned));
        XCloseDisplay(display);
        return 5;
    }

    const int fd = ConnectionNumber(display);
    int status = 4;
    while (status == 4) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                titleHolds(display, event.xmap.window, title)) {
                std::printf("%.1f\n", msSince(start));
                status = 0;
                break;
            }
        }
        if (status != 4) {
            break;
        }
        int wstatus = 0;
        if (waitpid(pid, &wstatus, WNOHANG) == pid) {
            std::fprintf(stderr, "launch_watch: %s ended before its window was mapped (status %d)\n",
                         argv[first], WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus));
            XCloseDisplay(display);
            return 3;
        }
        const double left = limitMs - msSince(start);
        if (left <= 0) {
            std::fprintf(stderr, "launch_watch: no window within %.0f ms\n", limitMs);
            break;
        }
        // Wakes for the display's next event, or to look at the program again.
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, static_cast<int>(left < 20 ? left + 1 : 20));
    }
    endProgram(pid);
    XCloseDisplay(display);
    return status;
}
