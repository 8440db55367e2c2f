/* Preloaded into a real executable by the benchmark: timestamps SDL's
 * presents, tells the vsync trial's presents apart (each is followed by a
 * one-pixel read-back; a scene's frames are not), and after the wanted
 * number of scene frames writes what it saw to $BENCH_PROBE_OUT:
 *
 *   vsync_on <t>       first SDL_RenderSetVSync(r, 1)
 *   vsync_off <t>      first SDL_RenderSetVSync(r, 0) (a failed trial)
 *   trial_end <t>      end of the read-back after the last trial present
 *   first_frame <t>    return of the first present that is a scene frame
 *   frames <n>         scene frames presented when the file was written
 *   vm_hwm_kb <n>      VmHWM of the process at that moment
 *
 * Times are CLOCK_MONOTONIC microseconds. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Rect {
    int x, y, w, h;
} SDL_Rect;

static uint64_t NowMicros(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

static uint64_t vsyncOn, vsyncOff, trialEnd, firstFrame;
static uint64_t lastPresentEnd;
static int lastPresentPending; /* a present not yet known to be a trial one */
static long presents, trialPresents;
static int written;

static long WantedFrames(void) {
    const char* text = getenv("BENCH_PROBE_FRAMES");
    long n = text ? atol(text) : 0;
    return n > 0 ? n : 600;
}

static long HighWaterKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    char line[256];
    long kb = -1;
    if (!f) return -1;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "VmHWM:", 6) == 0) kb = atol(line + 6);
    }
    fclose(f);
    return kb;
}

static void WriteReport(long frames) {
    const char* path = getenv("BENCH_PROBE_OUT");
    char temporary[4096];
    FILE* f;
    if (!path || written) return;
    written = 1;
    /* Written whole under another name, then renamed: the reader never sees half a file. */
    snprintf(temporary, sizeof temporary, "%s.part", path);
    f = fopen(temporary, "w");
    if (!f) return;
    fprintf(f, "vsync_on %llu\nvsync_off %llu\ntrial_end %llu\nfirst_frame %llu\nframes %ld\nvm_hwm_kb %ld\n",
            (unsigned long long)vsyncOn, (unsigned long long)vsyncOff, (unsigned long long)trialEnd,
            (unsigned long long)firstFrame, frames, HighWaterKb());
    fclose(f);
    rename(temporary, path);
}

/* The previous present turned out to be a scene frame. */
static void SettlePending(void) {
    if (!lastPresentPending) return;
    lastPresentPending = 0;
    if (firstFrame == 0) firstFrame = lastPresentEnd;
}

int SDL_RenderPresent(SDL_Renderer* renderer) {
    static int (*real)(SDL_Renderer*);
    int result;
    long frames;
    if (!real) real = (int (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    SettlePending();
    frames = presents - trialPresents;
    if (frames >= WantedFrames()) WriteReport(frames);
    result = real(renderer);
    ++presents;
    lastPresentEnd = NowMicros();
    lastPresentPending = 1;
    return result;
}

int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, uint32_t format, void* pixels,
                         int pitch) {
    typedef int (*ReadPixels)(SDL_Renderer*, const SDL_Rect*, uint32_t, void*, int);
    static ReadPixels real;
    int result;
    if (!real) real = (ReadPixels)dlsym(RTLD_NEXT, "SDL_RenderReadPixels");
    result = real(renderer, rect, format, pixels, pitch);
    if (lastPresentPending && rect && rect->w == 1 && rect->h == 1) {
        lastPresentPending = 0;
        ++trialPresents;
        trialEnd = NowMicros();
    }
    return result;
}

int SDL_RenderSetVSync(SDL_Renderer* renderer, int vsync) {
    static int (*real)(SDL_Renderer*, int);
    if (!real) real = (int (*)(SDL_Renderer*, int))dlsym(RTLD_NEXT, "SDL_RenderSetVSync");
    if (vsync && vsyncOn == 0) vsyncOn = NowMicros();
    if (!vsync && vsyncOff == 0) vsyncOff = NowMicros();
    return real(renderer, vsync);
}
