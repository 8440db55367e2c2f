// The baseline for start-up time and peak memory: a program that opens the
// window and renderer the scenes open (desktop full screen, OpenGL preferred,
// render targets) and presents 600 black frames, with nothing of ours.
//   empty_sdl [--textured]
// --textured draws each frame into a 640 x 480 target texture, with one small
// turning picture, before presenting it: what any SDL program that draws
// pictures through a back buffer pays, Mesa's share of memory included.
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

SDL_Renderer* OpenRenderer(SDL_Window* window) {
    const int count = SDL_GetNumRenderDrivers();
    for (int i = 0; i < count; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) {
            if (SDL_Renderer* r = SDL_CreateRenderer(window, i, SDL_RENDERER_TARGETTEXTURE)) return r;
        }
    }
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
}

}  // namespace

int main(int argc, char** argv) {
    const bool textured = argc > 1 && std::strcmp(argv[1], "--textured") == 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "empty_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? OpenRenderer(window) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "empty_sdl: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* back = nullptr;
    SDL_Texture* picture = nullptr;
    if (textured) {
        back = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 640, 480);
        picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
        static Uint32 pixels[64 * 64];
        for (Uint32& p : pixels) p = 0x80FF40C0u;
        if (picture) SDL_UpdateTexture(picture, nullptr, pixels, 64 * 4);
        SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    }
    for (int frame = 0; frame < 600; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (back && picture) {
            SDL_SetRenderTarget(renderer, back);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            const SDL_FRect where{288, 208, 64, 64};
            SDL_RenderCopyExF(renderer, picture, nullptr, &where, frame, nullptr, SDL_FLIP_NONE);
            SDL_SetRenderTarget(renderer, nullptr);
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        if (back) SDL_RenderCopy(renderer, back, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    // One more present, so that a probe counting presents sees the 600th end.
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
