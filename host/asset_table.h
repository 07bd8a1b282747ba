#pragma once

#include "host/packed_asset.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv::host {

// The files compiled into the executable, looked up by exact path and
// decompressed on each lookup.
class AssetTable {
  public:
    // Entries must be sorted by path.
    explicit AssetTable(std::span<const PackedAsset> entries) : entries_(entries) {}

    // The table the build packed from assets/.
    static const AssetTable& builtIn();

    // The file's bytes; nothing when no entry has exactly this path or the
    // entry does not decompress to its recorded size.
    std::optional<std::string> lookup(std::string_view path) const;

    bool contains(std::string_view path) const;
    std::vector<std::string_view> paths() const;
    std::span<const PackedAsset> entries() const { return entries_; }

  private:
    const PackedAsset* find(std::string_view path) const;

    std::span<const PackedAsset> entries_;
};

}  // namespace orv::host
