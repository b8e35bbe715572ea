// Which of the desktop's window systems the program runs on.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The Qt platform the program asks for, read from the environment: X
// ("xcb") when an X display is there (DISPLAY) and the user has not chosen
// one (QT_QPA_PLATFORM), with Wayland after it when a Wayland display is
// there too ("xcb;wayland"); none otherwise, which leaves the choice to Qt.
// An empty variable counts as unset, as it does for Qt.
//
// A Wayland session usually offers X beside it (XWayland), and Qt would
// pick Wayland there, where a program can neither place its windows nor
// move them itself: the boxes would open wherever the compositor likes.
// Through X they are centred and the window drag works as on any X desktop.
std::optional<std::string> ChosenPlatform();

// The command line the application object is made from: the program's own,
// with "-platform NAME" right after the program's name when ChosenPlatform()
// names one. A -platform the user gives comes later and so still decides.
// The choice goes on the command line rather than into the environment, so
// that programs started from this one (the web browser) choose for
// themselves. Must outlive the application object, which keeps `Values()`.
class PlatformCommandLine final {
public:
    PlatformCommandLine(int argc, char** argv);
    PlatformCommandLine(const PlatformCommandLine&) = delete;
    PlatformCommandLine& operator=(const PlatformCommandLine&) = delete;

    int& Count() { return count_; }
    char** Values() { return values_.data(); }

private:
    std::string option_ = "-platform";
    std::string platform_;
    std::vector<char*> values_;   // ends with a null, as argv does
    int count_ = 0;
};

}  // namespace platform
