// The program's text is Windows-1252 bytes; Qt speaks UTF-16. This is the
// only place where the two meet.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

// Every byte maps to one character (the five unassigned codes map to the C1
// controls of the same value, as Windows does), so the mapping is reversible.
QString FromAnsi(std::string_view bytes);

// A character with no Windows-1252 code becomes "?".
std::string ToAnsi(const QString& text);

}  // namespace platform
