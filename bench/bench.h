// What the benchmark's parts share: the run's settings, time and statistics,
// the figures the table shows, and the trace of a scene's draws that the
// SDL floor replays.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "scenes.h"
#include "test_seam.h"

namespace bench {

constexpr int kFrames = 600;  // frames run per measurement
constexpr int kWarmUp = 40;   // first frames left out: textures and glyphs are made then
constexpr std::uint32_t kSeed = 20261214;
constexpr int kWidth = 640, kHeight = 480;

// The command line.
struct Options {
    int rounds = 5;
    std::string binDir, probe, xdotool = "/usr/bin/xdotool";
    bool exe = true, pacing = true;
};
extern Options options;

// The executables whose start-up and memory are measured, in the table's
// order: the empty SDL program, the same drawing through a target
// ("sdl_textured" is empty_sdl --textured), and the four programs.
inline const char* const kExecutables[] = {"empty_sdl",  "sdl_textured", "lovescene",
                                           "starparade", "plasmatitle",  "cityintro"};

enum class Renderer { OpenGL, Software };
const char* RendererLabel(Renderer r);
// The SDL video driver that gives the renderer.
const char* VideoDriver(Renderer r);
// The name SDL gives the renderer, or "?".
std::string RendererName(SDL_Renderer* renderer);

// Time and statistics, in milliseconds.
double NowMs();
double Percentile(std::vector<double> v, double p);
double Median(const std::vector<double>& v);
double Mean(const std::vector<double>& v);
// Intervals between timestamps, the first skip left out.
std::vector<double> Intervals(const std::vector<double>& stamps, int skip);

// Every figure the table shows, by key ("lovescene/opengl/ours",
// "cityintro/hwm", "ticks/mean", ...); each part fills in its own.
extern std::map<std::string, double> figures;
extern std::map<std::string, std::string> notes;                 // the renderer each frame run got
extern std::map<std::string, std::vector<double>> roundMedians;  // each round's median frame time
double Fig(const std::string& key);                              // NaN when not measured

// The trace: every frame's draws as the layer received them, with copies of
// the pictures' pixels, of each line's glyphs as the layer lays them out and
// of the fonts' glyph sheets, so that a plain SDL loop can issue the same
// draws with the same textures.

struct PictureCopy {
    int width = 0, height = 0;
    float handleX = 0, handleY = 0;
    bool filtered = false, binaryAlpha = true;
    std::vector<std::uint32_t> argb;
};

struct GlyphQuad {
    float x0, y0, x1, y1;               // the box from the line's origin, in pixels
    int sheetX, sheetY, width, height;  // the picture's place on the glyph sheet
};

struct FontCopy {
    int sheetWidth = 0, sheetHeight = 0;
    bool filtered = false, binaryAlpha = true;
    std::vector<std::uint32_t> sheet;  // the glyph sheet's pixels as the layer uploads them
};

struct TracedDraw {
    seam::DrawCall call;
    int picture = -1;               // Image: index into Trace::pictures
    int font = -1;                  // Text: index into Trace::fonts
    std::vector<GlyphQuad> glyphs;  // Text: the line's glyphs
};

struct Trace {
    std::vector<PictureCopy> pictures;
    std::vector<FontCopy> fonts;
    std::vector<std::vector<TracedDraw>> frames;
    int fullScreenLayers = 0;  // per frame in the steady state: clear, full-screen pictures, present
};

// The scene's trace, made on first use.
const Trace& TraceOf(const scenes::Scene& scene);

// The frame times of the trace's draws issued straight to SDL, and the
// renderer SDL gave.
std::vector<double> TimeFloorFrames(const Trace& trace, std::string& rendererName);

// Each part's benchmarks, registered in the order they run.
void RegisterFrameCost();  // options.rounds rounds of ours and SDL in pairs, then memcpy
void RegisterExecutables();
void RegisterPacing();

// The table of every figure, on standard output.
void PrintTable();

}  // namespace bench
