/* first_frame TITLE CMD [ARG...]: starts CMD as startwait does and prints three figures: the milliseconds from
   fork to the MapNotify of the top-level window titled exactly TITLE, from fork to its first painted frame (the
   first time its pixels differ from those of the screen beneath it before the start; without a window manager
   an unpainted window shows them), and how many times its pixels changed again in
   the 400 ms after that first frame (0: the first frame was complete, no control drawn late). The window is
   read back with XGetImage about every 0.3 ms. Run on a plain Xvfb display without a window manager.
   Build: gcc -O2 -o first_frame first_frame.c -lX11 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec * 1e3 + t.tv_nsec / 1e6; }

static int has_title(Display* d, Window w, const char* title) {
    Atom net = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type; int fmt; unsigned long n, after; unsigned char* p = NULL; int ok = 0;
    if (XGetWindowProperty(d, w, net, 0, 1024, False, utf8, &type, &fmt, &n, &after, &p) == Success && p) {
        ok = strcmp((char*)p, title) == 0; XFree(p); if (ok) return 1;
    }
    char* name = NULL;
    if (XFetchName(d, w, &name) && name) { ok = strcmp(name, title) == 0; XFree(name); }
    return ok;
}

static int quiet_errors(Display* d, XErrorEvent* e) { (void)d; (void)e; return 0; }

/* The window's pixels, or NULL when it cannot be read (gone, resized away). */
static XImage* pixels(Display* d, Window w, unsigned* width, unsigned* height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return NULL;
    *width = a.width; *height = a.height;
    return XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
}

static int same(XImage* a, XImage* b) {
    return a && b && a->width == b->width && a->height == b->height &&
           memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) == 0;
}

int main(int argc, char** argv) {
    if (argc < 3) { fprintf(stderr, "usage: first_frame TITLE CMD [ARG...]\n"); return 2; }
    Display* d = XOpenDisplay(NULL);
    if (!d) { fprintf(stderr, "no display\n"); return 2; }
    XSetErrorHandler(quiet_errors);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XWindowAttributes ra;
    XGetWindowAttributes(d, root, &ra);
    XImage* screen = XGetImage(d, root, 0, 0, ra.width, ra.height, AllPlanes, ZPixmap);
    XSync(d, False);
    double t0 = now_ms();
    pid_t pid = fork();
    if (pid == 0) { execvp(argv[2], argv + 2); _exit(127); }
    int fd = ConnectionNumber(d);
    Window w = 0; double mapped = 0;
    while (!w && now_ms() - t0 < 20000) {
        while (XPending(d)) {
            XEvent e; XNextEvent(d, &e);
            if (e.type == MapNotify && has_title(d, e.xmap.window, argv[1])) { w = e.xmap.window; mapped = now_ms() - t0; break; }
        }
        if (w) break;
        fd_set s; FD_ZERO(&s); FD_SET(fd, &s); struct timeval tv = {0, 5000};
        select(fd + 1, &s, NULL, NULL, &tv);
    }
    if (!w) { kill(pid, SIGKILL); waitpid(pid, NULL, 0); fprintf(stderr, "no window titled %s within 20 s\n", argv[1]); return 1; }
    unsigned width, height;
    XImage* blank = pixels(d, w, &width, &height);
    /* What the window shows before it is painted: the screen beneath it. */
    XWindowAttributes wa;
    if (blank && screen && XGetWindowAttributes(d, w, &wa) && wa.x >= 0 && wa.y >= 0 &&
        wa.x + blank->width <= screen->width && wa.y + blank->height <= screen->height &&
        blank->bits_per_pixel == screen->bits_per_pixel)
        for (int y = 0; y < blank->height; ++y)
            memcpy(blank->data + (size_t)y * blank->bytes_per_line,
                   screen->data + (size_t)(wa.y + y) * screen->bytes_per_line + (size_t)wa.x * (screen->bits_per_pixel / 8),
                   (size_t)blank->width * (blank->bits_per_pixel / 8));
    XImage* first = NULL; double painted = 0; int changes = 0;
    while (now_ms() - t0 < 20000) {
        XImage* now = pixels(d, w, &width, &height);
        if (!first) {
            if (now && !same(now, blank)) { first = now; painted = now_ms() - t0; continue; }
        } else {
            if (now && !same(now, first)) { ++changes; XDestroyImage(first); first = now; continue; }
            if (now_ms() - t0 > painted + 400) { if (now) XDestroyImage(now); break; }
        }
        if (now) XDestroyImage(now);
        usleep(300);
    }
    kill(pid, SIGTERM); waitpid(pid, NULL, 0);
    if (!first) { fprintf(stderr, "the window titled %s was never painted\n", argv[1]); return 1; }
    printf("%.1f %.1f %d\n", mapped, painted, changes);
    return 0;
}
