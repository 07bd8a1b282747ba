#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::storage {

// The learner's local store: string keys to string values that survive
// restarts. Implementations never throw; a failed read looks like an absent
// key and a failed write reports false so that callers which must know (the
// log's start-up probe) can tell, while everyone else ignores it.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<std::string> get(std::string_view key) const = 0;
    // True when the value is stored.
    virtual bool set(std::string_view key, std::string_view value) = 0;
    // True when the key is gone afterwards (also when it was never there).
    virtual bool remove(std::string_view key) = 0;
    // Every stored key in ascending byte order.
    virtual std::vector<std::string> keys() const = 0;
};

}  // namespace orv::storage
