#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace orv::content {

// The row of a constant table whose `field` equals `key`, or nullptr.
template <typename Row, std::size_t N, typename Field>
const Row* findRow(const std::array<Row, N>& rows, std::string_view key, Field Row::*field) {
    for (const Row& row : rows) {
        if (row.*field == key) return &row;
    }
    return nullptr;
}

}  // namespace orv::content
