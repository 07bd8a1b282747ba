#pragma once

#include "storage/key_value_store.h"

#include <map>

namespace orv::storage {

// A store that lives only as long as the program: for tests, and the
// fallback when the store file cannot be opened.
class MemoryStore final : public KeyValueStore {
  public:
    std::optional<std::string> get(std::string_view key) const override;
    bool set(std::string_view key, std::string_view value) override;
    bool remove(std::string_view key) override;
    std::vector<std::string> keys() const override;

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace orv::storage
