// Embedded assets: blocks of bytes compiled into the program, registered
// by name and opened by "incbin::" URL.
#include "assets.h"

#include <map>
#include <string_view>

#include "display.h"

namespace display {
namespace {

constexpr std::string_view kScheme = "incbin::";

struct AssetContext {
    std::map<std::string, std::span<const unsigned char>, std::less<>> assets;
};

AssetContext& Assets() {
    static AssetContext context;
    return context;
}

}  // namespace

std::optional<std::span<const unsigned char>> OpenEmbeddedAsset(const std::string& url) {
    if (!url.starts_with(kScheme)) return std::nullopt;
    const auto& assets = Assets().assets;
    const auto found = assets.find(std::string_view(url).substr(kScheme.size()));
    if (found == assets.end()) return std::nullopt;
    return found->second;
}

}  // namespace display

void RegisterEmbeddedAsset(const std::string& name, const unsigned char* bytes, std::size_t size) {
    // emplace keeps what a first registration of the name gave.
    display::Assets().assets.emplace(name, std::span<const unsigned char>(bytes, size));
}
