#include "platform/StringList.h"

#include "platform/Collation.h"

namespace platform {
namespace {

bool EqualFolded(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldByte(static_cast<unsigned char>(a[i])) != FoldByte(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

int StringList::IndexOf(std::string_view text) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (EqualFolded(items_[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace platform
