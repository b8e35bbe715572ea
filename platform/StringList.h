// A plain list of 8-bit strings in the order they were added, with a look-up
// that ignores the case of "A" to "Z". No Qt.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StringList final {
public:
    void Add(std::string_view item) { items_.emplace_back(item); }
    int Count() const { return static_cast<int>(items_.size()); }
    const std::string& operator[](int index) const { return items_[static_cast<std::size_t>(index)]; }
    const std::vector<std::string>& Items() const { return items_; }

    // First position whose item equals text, "A" to "Z" matching "a" to "z"
    // and every other byte compared exactly; -1 when there is none.
    int IndexOf(std::string_view text) const;

private:
    std::vector<std::string> items_;
};

}  // namespace platform
