/*
 * Keeps every key and value in an ordered map owned by the object, so set and remove always report
 * success and keys come back sorted.
 */
#include "storage/memory_store.h"

namespace orv::storage {

std::optional<std::string> MemoryStore::get(std::string_view key) const {
    // The map's transparent std::less<> comparator lets find take the view directly, without
    // building a std::string first.
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryStore::set(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryStore::remove(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

std::vector<std::string> MemoryStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_)
        out.push_back(key);
    return out;
}

}  // namespace orv::storage
