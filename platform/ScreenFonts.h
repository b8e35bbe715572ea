// The screen's font list that fills a font box.
#pragma once

#include <QStringList>

namespace platform {

// "Default" plus each reported family (at most 31 characters), a name equal
// to the one appended last (ignoring case) standing once, all sorted with the
// locale's case-insensitive order. A provided face (one the program draws
// with a substitute) stands once among them unless the system reports it.
QStringList BuildScreenFontList(const QStringList& reportedFamilies, const QStringList& providedFaces = {});

// The faces the program provides through its substitutes: those of which
// at least one substitute is among the installed families.
QStringList ProvidedFaces(const QStringList& installedFamilies);

// The system's families under their own names, and the provided faces,
// built on first use.
const QStringList& ScreenFontList();

}  // namespace platform

namespace platform {

// The forms name the Windows faces "MS Sans Serif" and "Arial"; where they
// are missing, prefer faces of the same width over the desktop's default,
// which is often too wide for the controls' fixed sizes.
void InstallFontSubstitutes();

}  // namespace platform
