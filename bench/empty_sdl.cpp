// The baseline for start-up time and peak memory: a program that opens the
// window and renderer the scenes open (desktop full screen, OpenGL preferred,
// render targets) and presents 600 black frames, with nothing of ours.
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

int main(int, char**) {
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
    for (int frame = 0; frame < 600; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
    }
    // One more present, so that a probe counting presents sees the 600th end.
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
