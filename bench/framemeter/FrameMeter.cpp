// Frame intervals and CPU of any X11 program, watched from outside: starts
// the program, finds its window, optionally drags across it with synthetic
// pointer input at the pace of a hand, and counts the frames that reach the
// window (XDamage reports, one frame per burst). Prints one table row:
// frames, the median and 90th percentile of the intervals between frames,
// frames per second, the process's CPU (all its threads, in % of one core),
// the part of it spent by its main thread, the CPU per frame (steadier than
// the share of a core when a busy machine sways the frame rate) and its peak
// and current resident memory.
//
//   frame-meter [--drag] [--settle S] [--seconds S] [--size WxH] [--at X,Y] [--label L]
//               [--grab file.ppm] -- program [args...]
//
// --at centres the drag there, in fractions of the window (the middle by
// default): on the globe, wherever a program puts it.
// --grab saves what the window shows when the measuring begins, to check
// that the drag lands where it should.
//
// Run under a display (Xvfb with a software renderer is what it was made
// for). Any program drawn through X11 can be measured the same way, so a
// peer program is measured exactly as this one is.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Options {
    bool drag = false;
    double settle = 6;
    double seconds = 10;
    int width = 0, height = 0;
    double atX = 0.5, atY = 0.5; // where the drag is centred, as fractions of the window
    std::string label;
    std::string grab; // a picture of the window before measuring, as PPM
    std::vector<char*> command;
};

void usage() {
    std::fprintf(stderr, "usage: frame-meter [--drag] [--settle S] [--seconds S] [--size WxH] [--at X,Y] "
                         "[--label L] [--grab file.ppm] -- program [args...]\n");
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--") {
            ++i;
            break;
        } else if (arg == "--drag") {
            options.drag = true;
        } else if (arg == "--settle" && hasValue) {
            options.settle = std::atof(argv[++i]);
        } else if (arg == "--seconds" && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (arg == "--size" && hasValue) {
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2)
                return std::nullopt;
        } else if (arg == "--label" && hasValue) {
            options.label = argv[++i];
        } else if (arg == "--at" && hasValue) {
            if (std::sscanf(argv[++i], "%lf,%lf", &options.atX, &options.atY) != 2)
                return std::nullopt;
        } else if (arg == "--grab" && hasValue) {
            options.grab = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    if (options.command.empty() || !(options.seconds > 0))
        return std::nullopt;
    options.command.push_back(nullptr);
    return options;
}

// CPU time in seconds from a /proc stat file: a process's (all its threads)
// or one thread's.
double cpuSecondsIn(const std::string& path) {
    std::ifstream stat(path);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command name, which may hold spaces, closed by ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::atof(field.c_str());
        if (n == 15) {
            stime = std::atof(field.c_str());
            break;
        }
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

double cpuSeconds(pid_t pid) {
    return cpuSecondsIn("/proc/" + std::to_string(pid) + "/stat");
}

// The main thread's alone: the one whose id is the process's.
double mainThreadCpuSeconds(pid_t pid) {
    return cpuSecondsIn("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

// A line of /proc/<pid>/status in MiB (VmHWM, VmRSS).
double statusMiB(pid_t pid, const char* key) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
    return 0;
}

std::optional<pid_t> windowPid(Display* display, Window window) {
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) !=
            Success ||
        !data)
        return std::nullopt;
    std::optional<pid_t> pid;
    if (items == 1 && format == 32)
        pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
    return pid;
}

// The largest viewable window of the process, looked for two levels under
// the root (a window manager's frame may stand between).
std::optional<Window> findWindow(Display* display, pid_t pid) {
    std::optional<Window> best;
    long bestArea = 0;
    auto visit = [&](auto&& self, Window window, int depth) -> void {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return;
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            const long area = long(attributes.width) * attributes.height;
            if (windowPid(display, children[i]) == pid && area > bestArea) {
                best = children[i];
                bestArea = area;
            }
            if (depth < 2)
                self(self, children[i], depth + 1);
        }
        if (children)
            XFree(children);
    };
    visit(visit, DefaultRootWindow(display), 0);
    return bestArea > 40000 ? best : std::nullopt; // not a splash or a tooltip
}

// A window that went away meanwhile is no reason to stop measuring.
int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

void savePicture(Display* display, Window window, const std::string& path) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    XImage* image =
        XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image)
        return;
    if (FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", image->width, image->height);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                              static_cast<unsigned char>(pixel >> 8),
                                              static_cast<unsigned char>(pixel)};
                std::fwrite(rgb, 1, 3, out);
            }
        std::fclose(out);
    }
    XDestroyImage(image);
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const auto below = std::size_t(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = parse(argc, argv);
    if (!parsed) {
        usage();
        return 2;
    }
    const Options& options = *parsed;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "frame-meter: no display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
        std::fprintf(stderr, "frame-meter: the display lacks DAMAGE or XTEST\n");
        return 1;
    }

    XSetErrorHandler(&ignoreErrors);
    const double started = nowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(options.command[0], options.command.data());
        std::fprintf(stderr, "frame-meter: cannot run %s: %s\n", options.command[0], std::strerror(errno));
        _exit(127);
    }
    auto finish = [&](int code) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100 && waitpid(pid, nullptr, WNOHANG) == 0; ++i)
            usleep(50000);
        if (waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        XCloseDisplay(display);
        return code;
    };

    std::optional<Window> window;
    while (!window && nowSeconds() - started < 60) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "frame-meter: the program ended before it showed a window\n");
            XCloseDisplay(display);
            return 1;
        }
        usleep(20000);
        window = findWindow(display, pid);
    }
    if (!window) {
        std::fprintf(stderr, "frame-meter: no window showed\n");
        return finish(1);
    }
    // The window measured is the largest once the program has settled: a
    // program may show a small one first.
    const double windowShown = nowSeconds();
    while (nowSeconds() - windowShown < options.settle)
        usleep(20000);
    window = findWindow(display, pid);
    if (!window) {
        std::fprintf(stderr, "frame-meter: the window went away\n");
        return finish(1);
    }
    if (options.width > 0) {
        XMoveResizeWindow(display, *window, 0, 0, unsigned(options.width), unsigned(options.height));
        XSync(display, False);
        usleep(1000000); // the new size drawn
    }
    const double peakAfterStart = statusMiB(pid, "VmHWM:");
    if (!options.grab.empty())
        savePicture(display, *window, options.grab);

    XWindowAttributes attributes{};
    XGetWindowAttributes(display, *window, &attributes);
    const Damage damage = XDamageCreate(display, *window, XDamageReportNonEmpty);
    XSync(display, False);

    // The drag: the pointer goes down in the middle of the window and sweeps
    // to and fro as a hand does, a mouse report every 8 ms.
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, *window, DefaultRootWindow(display), 0, 0, &rootX, &rootY, &child);
    const int centreX = rootX + int(attributes.width * options.atX);
    const int centreY = rootY + int(attributes.height * options.atY);
    const int screen = DefaultScreen(display);
    if (options.drag) {
        XTestFakeMotionEvent(display, screen, centreX, centreY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XFlush(display);
    }

    std::vector<double> frames;
    double lastDamage = -1;
    const double begin = nowSeconds();
    const double cpuBegin = cpuSeconds(pid);
    const double mainCpuBegin = mainThreadCpuSeconds(pid);
    double nextMotion = begin;
    const double reach = std::min(attributes.width, attributes.height) * 0.15;
    for (;;) {
        const double t = nowSeconds();
        if (t - begin >= options.seconds)
            break;
        if (options.drag && t >= nextMotion) {
            const double phase = t - begin;
            const int x = centreX + int(std::lround(reach * std::sin(2 * M_PI * phase / 2.0)));
            const int y = centreY + int(std::lround(0.3 * reach * std::sin(2 * M_PI * phase / 3.0)));
            XTestFakeMotionEvent(display, screen, x, y, CurrentTime);
            XFlush(display);
            nextMotion += 0.008;
        }
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const double at = nowSeconds();
                XDamageSubtract(display, damage, None, None);
                // The rectangles of one frame arrive together: a frame is a
                // burst of reports, more than 3 ms after the last one.
                if (lastDamage < 0 || at - lastDamage > 0.003)
                    frames.push_back(at);
                lastDamage = at;
            }
        }
        const double wait = options.drag ? std::max(0.0, nextMotion - nowSeconds()) : 0.005;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        timeval timeout{0, int(std::min(wait, 0.005) * 1e6)};
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
    }
    const double spent = nowSeconds() - begin;
    const double cpu = cpuSeconds(pid) - cpuBegin;
    const double mainCpu = mainThreadCpuSeconds(pid) - mainCpuBegin;
    if (options.drag) {
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
    }
    XDamageDestroy(display, damage);

    std::vector<double> intervals;
    for (std::size_t i = 1; i < frames.size(); ++i)
        intervals.push_back((frames[i] - frames[i - 1]) * 1000);
    const double cpuPerFrameMs = frames.empty() ? 0.0 : 1000 * cpu / double(frames.size());
    std::printf("| %-28s | %-5s | %6zu | %8.1f | %8.1f | %6.1f | %6.1f %% | %6.1f %% | %8.1f | %7.0f | %7.0f |\n",
                options.label.empty() ? options.command[0] : options.label.c_str(), options.drag ? "drag" : "idle",
                frames.size(), percentile(intervals, 0.5), percentile(intervals, 0.9), double(frames.size()) / spent,
                100 * cpu / spent, 100 * mainCpu / spent, cpuPerFrameMs, peakAfterStart, statusMiB(pid, "VmRSS:"));
    std::fflush(stdout);
    return finish(0);
}
