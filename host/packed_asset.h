#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace orv::host {

// One file of assets/ as the build packed it: its path ("/style/app.qss"),
// its Brotli-compressed bytes and its size before compression.
struct PackedAsset {
    std::string_view path;
    const unsigned char* data;
    std::size_t size;
    std::size_t plainSize;
};

// The entries generated at build time, sorted by path.
std::span<const PackedAsset> builtInAssets();

}  // namespace orv::host
