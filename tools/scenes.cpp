/*
 * Lists the four scenes, each tying an executable's name to its main function and its embedded
 * assets, and finds a scene by that name.
 */
#include "scenes.h"

#include "city_intro.h"
#include "cityintro_assets.h"
#include "lovescene_assets.h"
#include "plasma_title.h"
#include "plasmatitle_assets.h"
#include "star_parade.h"
#include "starparade_assets.h"
#include "stars_and_hearts.h"

namespace scenes {

const std::array<Scene, 4> kScenes = {{
    {"lovescene", StarsAndHeartsMain, lovescene_assets},
    {"starparade", StarParadeMain, starparade_assets},
    {"plasmatitle", PlasmaTitleMain, plasmatitle_assets},
    {"cityintro", CityIntroMain, cityintro_assets},
}};

// A linear scan that matches the exact, case-sensitive name and returns nullptr when no entry has
// it.
const Scene* Find(std::string_view name) {
    for (const Scene& scene : kScenes) {
        if (name == scene.name) return &scene;
    }
    return nullptr;
}

}  // namespace scenes
