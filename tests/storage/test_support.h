#pragma once

#include "common/json.h"
#include "storage/key_value_store.h"
#include "storage/keys.h"
#include "storage/memory_store.h"
#include "storage/save_slot.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

namespace orv::storage::test {

// A fresh folder under the system's temp folder, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-storage-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// A store whose writes all fail and whose reads find nothing, like one that
// became unavailable.
class BrokenStore final : public KeyValueStore {
  public:
    std::optional<std::string> get(std::string_view) const override { return std::nullopt; }
    bool set(std::string_view, std::string_view) override { return false; }
    bool remove(std::string_view) override { return false; }
    std::vector<std::string> keys() const override { return {}; }
};

// Everything in a store, to show that an operation changed nothing.
inline std::map<std::string, std::string> contents(const KeyValueStore& store) {
    std::map<std::string, std::string> out;
    for (const auto& key : store.keys())
        out[key] = store.get(key).value_or("<gone>");
    return out;
}

// A small saved-run record: only `rhythm` matters to slot code.
inline Json runData(const std::string& rhythm = "VF", const std::string& difficulty = "standard") {
    Json data = Json::object();
    data["v"] = 1;
    data["caseId"] = "case-1";
    data["difficulty"] = difficulty;
    data["rhythm"] = rhythm;
    data["t"] = 42.5;
    data["log"] = Json::array({Json{{"t", 3}, {"msg", "病例开始：心室颤动"}, {"kind", "info"}}});
    return data;
}

// A stored slot record as the program writes it.
inline Json slotRecord(const std::string& id, double savedAt, Json data = runData()) {
    Json r = Json::object();
    r["id"] = id;
    r["caseId"] = "case-" + id;
    r["caseName"] = "病例 " + id;
    r["difficulty"] = "标准";
    r["difficultyKey"] = "standard";
    r["t"] = 60;
    r["savedAt"] = savedAt;
    r["data"] = std::move(data);
    return r;
}

// The ids of slots, in order.
inline std::vector<std::string> ids(const std::vector<SaveSlot>& slots) {
    std::vector<std::string> out;
    for (const auto& s : slots)
        out.push_back(s.id);
    return out;
}

// A slot record stamped as the program stamps it: checksum of its data, schema 2.
inline Json sealed(Json record) {
    record["checksum"] = saveChecksum(record["data"]);
    record["schema"] = 2;
    return record;
}

}  // namespace orv::storage::test
