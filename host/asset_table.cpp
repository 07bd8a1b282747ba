/*
 * Serves files packed into the executable from a span of path-sorted entries. find binary-searches
 * for an exact path, and lookup decompresses the Brotli bytes into a new string on every call,
 * with no caching.
 */
#include "host/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace orv::host {

const AssetTable& AssetTable::builtIn() {
    // A function-local static, so it is built once, on first use; the span holds no copy of the
    // entries.
    static const AssetTable table(builtInAssets());
    return table;
}

const PackedAsset* AssetTable::find(std::string_view path) const {
    // lower_bound is correct only when entries_ is sorted by path in this same < order; in an
    // unsorted table, paths that exist can be reported missing.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                               [](const PackedAsset& e, std::string_view p) { return e.path < p; });
    if (it == entries_.end() || it->path != path) return nullptr;
    return &*it;
}

bool AssetTable::contains(std::string_view path) const {
    return find(path) != nullptr;
}

std::optional<std::string> AssetTable::lookup(std::string_view path) const {
    const PackedAsset* entry = find(path);
    if (!entry) return std::nullopt;
    std::string plain(entry->plainSize, '\0');
    size_t decodedSize = plain.size();
    const BrotliDecoderResult result = BrotliDecoderDecompress(entry->size, entry->data, &decodedSize,
                                                               reinterpret_cast<uint8_t*>(plain.data()));
    // A failed decode, or one that comes out short, yields nothing rather than a partly filled
    // string.
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != entry->plainSize) return std::nullopt;
    return plain;
}

std::vector<std::string_view> AssetTable::paths() const {
    std::vector<std::string_view> out;
    out.reserve(entries_.size());
    for (const PackedAsset& e : entries_)
        out.push_back(e.path);
    return out;
}

}  // namespace orv::host
