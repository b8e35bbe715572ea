// Rich Text Format of a selection, for the clipboard: word processors that
// take RTF keep the definition's bold, colours, italics, sizes and hanging
// indents.
#pragma once

#include <QByteArray>
#include <QTextCursor>

namespace platform {

// The selected text with its character formats and its paragraphs' wrapped-
// line offsets (textIndent is the negative offset, in pixels at
// pixelsPerPoint). Text is written as Windows-1252.
QByteArray SelectionToRtf(const QTextCursor& selection, double pixelsPerPoint);

}  // namespace platform
