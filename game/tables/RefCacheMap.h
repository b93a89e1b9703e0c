// The static cache of a table row class: rows by key, in the order they were first stored.
// Rows are shared: every look-up hands out the same instance, so a change is seen by all.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Insertion-ordered map from key to shared row. Replacing a key keeps its first position, so
// position-based readers (themes, props, ranking names) see the file order.
template <class Key, class Row>
class RefCacheMap {
public:
    using Entry = std::pair<Key, std::shared_ptr<Row>>;

    // Stores `row` under `key`; an existing key keeps its position and gets the new row.
    void Set(const Key& key, std::shared_ptr<Row> row) {
        const auto [it, added] = index_.try_emplace(key, entries_.size());
        if (added) {
            entries_.emplace_back(key, std::move(row));
        } else {
            entries_[it->second].second = std::move(row);
        }
    }

    // The row stored under `key`, or nullptr.
    template <class K>
    std::shared_ptr<Row> Find(const K& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : entries_[it->second].second;
    }
    template <class K>
    bool Contains(const K& key) const {
        return index_.find(key) != index_.end();
    }

    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The entry at a position in insertion order; `position` < Count().
    const Entry& At(std::size_t position) const { return entries_.at(position); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // The game never clears a cache; tests and tools that load tables twice do.
    void Clear() {
        entries_.clear();
        index_.clear();
    }

private:
    std::vector<Entry> entries_;
    std::map<Key, std::size_t, std::less<>> index_;
};
