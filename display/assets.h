// Embedded assets (assets.cpp): the bytes registered under a name.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace display {

// The bytes under an "incbin::" URL, if any; they live as long as the
// program.
std::optional<std::span<const unsigned char>> OpenEmbeddedAsset(const std::string& url);

}  // namespace display
