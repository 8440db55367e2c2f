// display.h: the one platform layer of the four scenes (screen, drawing,
// pictures, fonts, keyboard, timers, random numbers, console, runtime). A
// program includes this header and nothing else of the layer.
//
// START-UP, in this order
//   1. Register the embedded assets: RegisterEmbeddedAsset for each entry of
//      the program's table, which cmake/EmbedAssets.cmake generates.
//   2. InitPlatform().
//   3. OpenScreen(640, 480, 32, rate, 0), full screen; nullptr when the
//      display cannot be opened, and OpenScreenError() says why. Then
//      HidePointer().
//   4. CreateTickTimer(rate): the timer that paces the frames.
//   Then set the drawing state, load the pictures and fonts, build the
//   records and enter the frame loop.
//
// A FRAME
//   ClearScreen();                     // the back buffer, black
//   DrawImageAt(...); DrawTextAt(...); // under the drawing state
//   if (KeyPressCount(KEY_SPACE)) ...  // handles the pending events first
//   FlipScreen(-1);                    // presents, paced as below
//   WaitTick(timer);                   // blocks until the next tick
//
// THE SCREEN
//   Full screen is the desktop's own mode. Every draw goes into a back
//   buffer of the size asked for, black at first, which keeps its content
//   across a flip; FlipScreen scales it to fill the screen keeping its
//   shape, centred on black, sharp at a whole factor and smooth otherwise.
//   OpenScreen resets the drawing state and the key counts, puts the
//   pointer at the middle of a full screen and settles the pacing; the
//   first time, it arranges for the screen to be closed when the process
//   exits.
//
// PACING, settled by OpenScreen for FlipScreen
//   Full screen: up to a second of trial presents with vsync decides. Vsync
//   is trusted when three in a row each last 1000/rate whole milliseconds,
//   give or take 1; at rate 0 the display's reported rate stands in, and
//   where it reports none, five in a row must each last one display's
//   period (5 to 50 ms), all within a millisecond of each other. Trusted,
//   every present waits for vsync. Not trusted, and in a window with a
//   rate, FlipScreen first sleeps to the end of its slot in a schedule of
//   rate slots a second (16, 17, 17 ms at 60; at 60 where the display
//   reports no rate); called after its slot, it presents at once and starts
//   the schedule again from then. A window at rate 0 presents at once.
//
// THE DRAWING STATE
//   Colour, alpha, blend mode, rotation, scale and font are global to the
//   screen and stay in force for every draw that follows, until changed.
//   OpenScreen resets them to: colour 255,255,255; alpha 1.0; MASKBLEND;
//   rotation 0; scale 1,1; the built-in font. The clear colour is black. A
//   picture is placed by its own handle point, 0,0 until centred.
//
// TEXT
//   Drawn and measured in the current font, each byte a Latin-1 code. Each
//   glyph is a white shape whose alpha is its coverage, standing at its
//   bearing from the pen, which then moves on by its advance; a code the
//   font has no glyph for is skipped and leaves the pen where it is.
//
// KEYS AND TICKS
//   Key presses and timer ticks are counted only when the program's thread
//   handles its pending events: KeyPressCount and WaitTick do. A held key's
//   repeats do not count, nor do presses made while no screen is open.
//
// ASSETS
//   Pictures and fonts are opened by URL: "incbin::" followed by the name
//   they were registered under, matched exactly, case included, e.g.
//   "incbin::./pictures/cloud-in_love.png". Nothing is read from disk.
//
// FAILURE
//   No operation throws. What makes something gives none (nullptr) when it
//   cannot: OpenScreen, LoadImageAsset, CreateBlankImage, LoadFontAsset,
//   CreateTickTimer. Drawing without an open screen, or a picture that is
//   none, draws nothing; WaitTick on none gives 0. A program that cannot go
//   on ends with FailProgram. Losing the display ends the process at once:
//   "<program>: lost the screen: <why>" on standard error, exit code 1.
//
// HANDING OVER TO THE RUNTIME
//   The program's main is a function of its own; the process's main hands
//   it to the runtime, which installs the signal handlers, makes the
//   executable's folder the current directory and runs it:
//       int main(int argc, char** argv) { return RunProgram(argc, argv, SceneMain); }
//   It ends with EndProgram or by returning (exit code 0), with FailProgram
//   (1), with an uncaught exception (its text on standard error, 255), on
//   SIGILL, SIGSEGV, SIGABRT or SIGTERM ("signal!:N" on standard output,
//   "Received Signal" on standard error, 255), or on SIGBUS or SIGFPE
//   ("Unhandled Memory Exception Error" on standard error, 255). Every way
//   out that can still run code closes the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Root class and record list

// Root of every record class; records replace construction and destruction.
class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    virtual std::string ToString() const;                                  // the object's address as text
    virtual int Compare(const Object& other) const;                        // -1, 0, 1 by address
    virtual int SendMessage(const Object* message, const Object* sender);  // does nothing; gives 0
};

// Ordered list of records, appended at the tail and walked from head to
// tail; it holds a reference to each record, so they live as long as it.
template <class T>
class TList {
public:
    using Item = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Item>::const_iterator;

    void AddLast(Item item) { items_.push_back(std::move(item)); }     // appends at the tail
    std::size_t Count() const { return items_.size(); }                // the number of records
    bool IsEmpty() const { return items_.empty(); }                    // true when it holds none
    const Item& operator[](std::size_t i) const { return items_[i]; }  // the i-th from the head
    const_iterator begin() const { return items_.begin(); }            // the head
    const_iterator end() const { return items_.end(); }                // past the tail

private:
    std::vector<Item> items_;
};

// ---------------------------------------------------------------------------
// Embedded assets

// One block of bytes compiled into a program (see cmake/EmbedAssets.cmake).
struct EmbeddedAssetEntry {
    const char* name;            // e.g. "./pictures/cloud-in_love.png"
    const unsigned char* bytes;  // lives as long as the program
    std::size_t size;            // in bytes
};

// Makes the bytes readable under "incbin::" + name; a name already registered keeps its first bytes.
void RegisterEmbeddedAsset(const std::string& name, const unsigned char* bytes, std::size_t size);

// ---------------------------------------------------------------------------
// Screen and presentation

// The open screen, as OpenScreen gives it; nullptr stands for none.
class TScreen;

// Closes any screen opened before, opens one (full screen if depth != 0, else a window); flags is ignored.
TScreen* OpenScreen(int width, int height, int depth, int refreshRate, int flags);
// Closes the screen and stops counting key presses; does nothing when none is open.
void CloseScreen();
// Why the last OpenScreen gave nullptr, in words for a user; empty after one that opened.
std::string OpenScreenError();
// Presents the back buffer, paced as above; every sync mode paces alike (the scenes pass -1).
void FlipScreen(int syncMode);
// The mouse pointer invisible over the screen; does nothing when none is open.
void HidePointer();
// The mouse pointer visible again; does nothing when none is open.
void ShowPointer();

// ---------------------------------------------------------------------------
// Drawing state and drawing

// How a drawn pixel meets the back buffer; a is the pixel's alpha times the draw alpha. Mask blending
// decides each sampled pixel: SDL's OpenGL renderer by its alpha test, the others (SDL's software
// renderer) by drawing a copy whose alpha is cut to 0 or 255, sampled at the nearest pixel.
enum BlendMode {
    MASKBLEND = 1,   // replaces where a >= 128/255, else draws nothing; also any value that names no mode
    SOLIDBLEND = 2,  // replaces, whatever a
    ALPHABLEND = 3,  // source * a + destination * (1 - a)
    LIGHTBLEND = 4,  // source * a + destination, saturating at 255
    SHADEBLEND = 5,  // source * destination / 255; a plays no part
};

// The tint of all later drawing, each 0 to 255: picture and glyph channels times it / 255, rectangles in it.
void SetDrawColor(int red, int green, int blue);
// Gives back exactly what SetDrawColor kept, even out of range (drawing clamps it to 0 to 255).
void GetDrawColor(int& red, int& green, int& blue);
// Kept as given; drawing clamps it to 0 to 1 (NaN to 0) and multiplies every pixel's alpha by it.
void SetDrawAlpha(float alpha);
// One of BlendMode.
void SetDrawBlend(int blendMode);
// Degrees; later pictures turn clockwise on the screen about their handle, text and rectangles about x,y.
void SetDrawRotation(float degrees);
// Factors along the picture's own axes, about the same point as rotation; negative mirrors.
void SetDrawScale(float scaleX, float scaleY);

// Fills the whole back buffer with black, whatever the drawing state.
void ClearScreen();
// A rectangle in the draw colour, corner at x,y: the pixels whose centres lie inside; none if 0 wide or high.
void DrawFilledRect(float x, float y, float width, float height);

// ---------------------------------------------------------------------------
// Pictures

// A picture's flags; -1 where flags are asked for means MASKEDIMAGE | FILTEREDIMAGE.
enum ImageFlags {
    MASKEDIMAGE = 1,    // no alpha channel: black transparent (its neighbours' colour), the rest opaque
    FILTEREDIMAGE = 2,  // sampled smoothly when turned, scaled or between pixels; else at the nearest pixel
    DYNAMICIMAGE = 8,   // its pixels stay in memory beside its textures
};

// A picture: width, height, frames and a handle point; shared, released with its last reference.
class TImage;
using TImagePtr = std::shared_ptr<TImage>;

// An 8-bit RGB or RGBA PNG at "incbin::" + name, at most 8192 a side and 4096 x 4096 in all; else nullptr.
TImagePtr LoadImageAsset(const std::string& url, int flags);
// Puts the handle point at half the width and half the height (33.5, 30 for 67 x 60).
void CenterImageHandle(const TImagePtr& image);
// Frames of transparent black, handle at 0,0, always DYNAMICIMAGE; nullptr for a size of 0 or too large.
TImagePtr CreateBlankImage(int width, int height, int frameCount, int flags);
// Copies the back buffer at x,y (presented or not) into the frame: black outside; masked, black transparent.
void GrabScreenToImage(const TImagePtr& image, int x, int y, int frame);
// Draws the frame with its handle at x,y, tinted, under alpha, blend mode, rotation and scale.
void DrawImageAt(const TImagePtr& image, float x, float y, int frame);

// ---------------------------------------------------------------------------
// Fonts and text

// A font at one pixel size: an embedded TrueType font, or the built-in one; shared like pictures.
class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;

// A font's style bits; no other bit changes a TrueType font.
enum FontStyle {
    SMOOTHFONT = 4,  // anti-aliased glyphs, sampled smoothly; without it every glyph pixel is on or off
};

// The TrueType font at "incbin::" + name at that pixel size, or the next smaller one it takes; else nullptr.
TImageFontPtr LoadFontAsset(const std::string& url, int size, int style);
// The font of later text; nullptr selects the built-in 8 x 16 font (codes 32 to 127, advance 8).
void SetTextFont(const TImageFontPtr& font);
// Draws text with the pen starting at x; y is the line's top, the baseline the font's ascender below it.
void DrawTextAt(const std::string& text, float x, float y);
// The advances added one by one, the sum cut to a whole number after each; scale and rotation do not apply.
int MeasureTextWidth(const std::string& text);

// ---------------------------------------------------------------------------
// Keyboard

constexpr int KEY_SPACE = 32;  // the Space bar's key code

// Handles the pending events, then gives the key's presses since the last call for it and sets them to 0.
int KeyPressCount(int keyCode);

// ---------------------------------------------------------------------------
// Timers and clock

// A periodic timer; its ticks count when the program's thread handles its events.
class TTimer;
using TTimerPtr = std::shared_ptr<TTimer>;
// What a tick could emit besides; the scenes pass none and it is not used.
class TEvent;

// Ticks every 1000/rate whole ms without drifting; nullptr for rates outside 1 to 1000, or with 16 running.
TTimerPtr CreateTickTimer(int rate, TEvent* event = nullptr);
// Waits for a new event and handles all pending, until the tick count moved; gives by how much (stopped: 0).
int WaitTick(const TTimerPtr& timer);
// Stops the timer; WaitTick on it then gives 0 at once.
void StopTickTimer(const TTimerPtr& timer);
// Milliseconds since the system started, 32 bits that wrap after about 49.7 days.
std::uint32_t MillisecondClock();

// ---------------------------------------------------------------------------
// Random numbers

// Uniform over the range between the bounds, both included, given in either order.
int RandomRange(int bound1, int bound2);
// Restarts the generator from the seed's low 31 bits; all 0 or all 1 give the state every program starts in.
void SeedRandom(int seed);

// ---------------------------------------------------------------------------
// Console and runtime

// Writes the text to standard output, each character as one byte, and flushes; adds no line break.
void EmitConsoleText(const std::string& text);
// Ends the process with exit code 0 after the exit hooks, which close the screen.
[[noreturn]] void EndProgram();
// Ends a failed start-up: "<program>: <what>" on standard error, exit code 1 after the exit hooks.
[[noreturn]] void FailProgram(const std::string& what);
// A picture start-up cannot do without: the picture, or FailProgram("cannot load picture <name>").
inline TImagePtr LoadPictureOrFail(const std::string& name, int flags) {
    TImagePtr picture = LoadImageAsset("incbin::" + name, flags);
    if (!picture) FailProgram("cannot load picture " + name);
    return picture;
}
// Starts the layer's event queue and timers once; a second call does nothing (OpenScreen calls it too).
void InitPlatform();
// Runs the program's main as the manual above says; gives the process's exit code.
int RunProgram(int argc, char** argv, void (*programMain)());
