// The screen's font list that fills a font box.
#pragma once

#include <QStringList>

namespace platform {

// "Default" plus each reported family (at most 31 characters), a name equal
// to the one appended last (ignoring case) standing once, all sorted with the
// locale's case-insensitive order.
QStringList BuildScreenFontList(const QStringList& reportedFamilies);

// The system's families under their own names, built on first use.
const QStringList& ScreenFontList();

}  // namespace platform

namespace platform {

// The forms name the Windows faces "MS Sans Serif" and "Arial"; where they
// are missing, prefer faces of the same width over the desktop's default,
// which is often too wide for the controls' fixed sizes.
void InstallFontSubstitutes();

}  // namespace platform
