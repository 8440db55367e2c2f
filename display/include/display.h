// The one platform layer of the four scenes: screen, drawing, pictures,
// fonts, keyboard, timers, random numbers, console and runtime.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Root class and record list

// Root of every record class. Records replace construction and destruction
// and leave the other three operations as they are.
class Object {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    virtual std::string ToString() const;
    virtual int Compare(const Object& other) const;
    virtual int SendMessage(const Object* message, const Object* sender);
};

// Ordered list of records: appended at the tail, walked from head to tail.
// The list holds a reference to each record.
template <class T>
class TList {
public:
    using Item = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Item>::const_iterator;

    void AddLast(Item item) { items_.push_back(std::move(item)); }
    std::size_t Count() const { return items_.size(); }
    bool IsEmpty() const { return items_.empty(); }
    const Item& operator[](std::size_t i) const { return items_[i]; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    std::vector<Item> items_;
};

// ---------------------------------------------------------------------------
// Embedded assets

// One block of bytes compiled into a program; see cmake/EmbedAssets.cmake.
struct EmbeddedAssetEntry {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

// Makes the bytes readable under "incbin::" + name. A name already
// registered is left as it is.
void RegisterEmbeddedAsset(const std::string& name, const unsigned char* bytes, std::size_t size);

// ---------------------------------------------------------------------------
// Screen and presentation

class TScreen;

// Closes a screen opened before, then opens a new one. Gives nullptr when the
// display cannot be opened. depth != 0 opens it full screen.
TScreen* OpenScreen(int width, int height, int depth, int refreshRate, int flags);
void CloseScreen();
// Why the last OpenScreen gave nullptr, in words for a user (SDL's reason,
// or ours); empty after one that opened.
std::string OpenScreenError();
// Presents the back buffer; -1 paces to the refresh rate given to OpenScreen.
void FlipScreen(int syncMode);
void HidePointer();
void ShowPointer();

// ---------------------------------------------------------------------------
// Drawing state and drawing

enum BlendMode { MASKBLEND = 1, SOLIDBLEND = 2, ALPHABLEND = 3, LIGHTBLEND = 4, SHADEBLEND = 5 };

void SetDrawColor(int red, int green, int blue);
void GetDrawColor(int& red, int& green, int& blue);
void SetDrawAlpha(float alpha);
void SetDrawBlend(int blendMode);
void SetDrawRotation(float degrees);
void SetDrawScale(float scaleX, float scaleY);

void ClearScreen();
void DrawFilledRect(float x, float y, float width, float height);

// ---------------------------------------------------------------------------
// Pictures

enum ImageFlags { MASKEDIMAGE = 1, FILTEREDIMAGE = 2, DYNAMICIMAGE = 8 };

class TImage;
using TImagePtr = std::shared_ptr<TImage>;

// url is "incbin::" + asset name. flags -1 means masked and filtered.
TImagePtr LoadImageAsset(const std::string& url, int flags);
void CenterImageHandle(const TImagePtr& image);
TImagePtr CreateBlankImage(int width, int height, int frameCount, int flags);
void GrabScreenToImage(const TImagePtr& image, int x, int y, int frame);
void DrawImageAt(const TImagePtr& image, float x, float y, int frame);

// ---------------------------------------------------------------------------
// Fonts and text

class TImageFont;
using TImageFontPtr = std::shared_ptr<TImageFont>;

enum FontStyle { SMOOTHFONT = 4 };

TImageFontPtr LoadFontAsset(const std::string& url, int size, int style);
// nullptr selects the built-in 8 x 16 font.
void SetTextFont(const TImageFontPtr& font);
void DrawTextAt(const std::string& text, float x, float y);
int MeasureTextWidth(const std::string& text);

// ---------------------------------------------------------------------------
// Keyboard

constexpr int KEY_SPACE = 32;

// Handles pending events, then gives the presses of the key since the last
// call for it and sets that count to 0.
int KeyPressCount(int keyCode);

// ---------------------------------------------------------------------------
// Timers and clock

class TTimer;
using TTimerPtr = std::shared_ptr<TTimer>;
class TEvent;

TTimerPtr CreateTickTimer(int rate, TEvent* event = nullptr);
int WaitTick(const TTimerPtr& timer);
void StopTickTimer(const TTimerPtr& timer);
std::uint32_t MillisecondClock();

// ---------------------------------------------------------------------------
// Random numbers

int RandomRange(int bound1, int bound2);
void SeedRandom(int seed);

// ---------------------------------------------------------------------------
// Console and runtime

void EmitConsoleText(const std::string& text);
[[noreturn]] void EndProgram();

// Ends a program whose start-up failed: "<program>: <what>" and a line break
// on standard error, then exit code 1 after the exit hooks.
[[noreturn]] void FailProgram(const std::string& what);

// Initialises every platform module once; a second call does nothing.
void InitPlatform();

// The runtime's start-up around a program's main: signal handlers, the
// executable's folder as current directory, uncaught exceptions reported.
// Gives the process exit code (0 when main returns).
int RunProgram(int argc, char** argv, void (*programMain)());
