#include "platform/WindowSystem.h"

#include <cstdlib>

namespace platform {

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::optional<std::string> ChosenPlatform()
{
    if (IsSet("QT_QPA_PLATFORM") || !IsSet("DISPLAY"))
        return std::nullopt;
    // Qt tries the names in turn: a DISPLAY left over from elsewhere, with
    // no X server behind it, must not keep the program off a Wayland
    // desktop it would have started on.
    return IsSet("WAYLAND_DISPLAY") ? "xcb;wayland" : "xcb";
}

PlatformCommandLine::PlatformCommandLine(int argc, char** argv)
{
    values_.assign(argv, argv + argc);
    if (const auto platform = ChosenPlatform(); platform && !values_.empty()) {
        platform_ = *platform;
        values_.insert(values_.begin() + 1, {option_.data(), platform_.data()});
    }
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}

}  // namespace platform
