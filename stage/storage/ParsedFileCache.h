#pragma once
// Files parsed once, kept while their text stays the same.
//
// A layout or a particle file is read again every time a screen or an effect
// is made from it. Reading is cheap; parsing is not. The parsed form is kept
// with the text it came from, keyed by the file's full path, and served while
// the file reads the same (a file written again, even at once and to the same
// length, is parsed again). At most `capacity` files are kept; the one kept
// longest goes first.
//
// Game thread only.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace stage {

template <class T>
class ParsedFileCache {
public:
    explicit ParsedFileCache(size_t capacity) : capacity_(capacity) {}

    // The value kept for the file when it was parsed from this same text;
    // else null (and a kept value of an older text is dropped).
    std::shared_ptr<const T> find(const std::string& fullPath, const std::string& text) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->path != fullPath) continue;
            if (it->text == text) return it->value;
            entries_.erase(it);
            break;
        }
        return nullptr;
    }

    // Keeps the value parsed from the file's text.
    void put(const std::string& fullPath, std::string text, std::shared_ptr<const T> value) {
        if (capacity_ == 0 || !value) return;
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->path == fullPath) {
                entries_.erase(it);
                break;
            }
        if (entries_.size() >= capacity_) entries_.erase(entries_.begin());
        entries_.push_back({fullPath, std::move(text), std::move(value)});
    }

    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::string path, text;
        std::shared_ptr<const T> value;
    };
    size_t capacity_;
    std::vector<Entry> entries_;  // the one kept longest first
};

}  // namespace stage
