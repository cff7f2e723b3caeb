// The keyboard wizard's index of one code table: which securities a typed text names, in the
// wizard's order, without scanning the table for each key.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/Tickerbook.h"

namespace outside {

class TypedCodeIndex {
public:
    struct Row {
        std::int64_t innerCode = 0;
        std::string code;
        std::string gbName;
    };

    // Indexes the securities whose kind is in `kindOrder`, ranked by their kind's place there and
    // then by table order. At most `maxAnswer` rows are ever asked for at once.
    void Build(std::span<const common::TTickerbookItem> items, std::span<const std::uint8_t> kindOrder,
               std::size_t maxAnswer);

    // Ranks of the first `limit` (at most maxAnswer) rows whose code or pinyin initials begin with
    // `typed` (any case), ascending.
    void Find(std::string_view typed, std::size_t limit, std::vector<std::uint32_t>& ranks) const;

    const Row& At(std::uint32_t rank) const { return rows_[rank]; }
    std::size_t Size() const { return rows_.size(); }

private:
    // One searchable text of a row: its code or its pinyin initials, in upper case.
    struct Key {
        std::uint32_t at;    // in keyText_
        std::uint32_t size;
        std::uint32_t rank;
    };
    std::string_view Text(const Key& key) const { return std::string_view(keyText_).substr(key.at, key.size); }
    void AddKey(std::string_view text, std::uint32_t rank);
    void CollectCrowdedBeginnings();

    std::vector<Row> rows_;
    std::string keyText_;
    std::vector<Key> keys_;  // by text, then rank
    std::size_t maxAnswer_ = 0;
    // Beginnings shared by more keys than a sort of them costs per key: their first ranks, kept.
    std::unordered_map<std::string, std::vector<std::uint32_t>> crowded_;
    mutable std::vector<std::uint32_t> scratch_;
};

}  // namespace outside
