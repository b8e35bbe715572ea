/*
 * Builds an RTF document from the selected range of a QTextDocument, for the clipboard.
 * SelectionToRtf walks each paragraph the selection touches and writes one group per overlapping
 * fragment, giving its font, size, colour and style. Faces and colours are numbered in Tables as
 * they turn up. The header with both tables is built last but placed first, because only then are
 * all their entries known.
 */
#include "platform/RtfWriter.h"

#include "platform/Ansi.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

namespace platform {
namespace {

// Fonts and colours are numbered in the order they are first used.
class Tables final {
public:
    // A new face is appended, so the first face used gets index 0, which \deff0 makes the default.
    int Font(const QString& family)
    {
        const int at = fonts_.indexOf(family);
        if (at >= 0)
            return at;
        fonts_ << family;
        return fonts_.size() - 1;
    }
    // Colour numbers are one-based because of the empty first \colortbl entry: the first colour
    // seen gets 1, the next new one 2.
    int Colour(const QColor& colour)
    {
        const int at = colours_.indexOf(colour.rgb());
        if (at >= 0)
            return at + 1;   // 0 is the reader's automatic colour
        colours_ << colour.rgb();
        return colours_.size();
    }
    QByteArray Header() const
    {
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil " + Escaped(fonts_[i]) + ";}";
        out += "}\n{\\colortbl;";
        for (const QRgb rgb : colours_)
            out += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) +
                   "\\blue" + QByteArray::number(qBlue(rgb)) + ";";
        return out + "}\n";
    }

    // Works on the bytes ToAnsi gives. Backslash and braces get a backslash before them, and bytes
    // outside 0x20..0x7E become \'hh with two lowercase hex digits, so byte 0xE9 is written as
    // \'e9.
    static QByteArray Escaped(const QString& text)
    {
        QByteArray out;
        for (const char c : ToAnsi(text)) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += c;
            } else if (byte < 0x20 || byte > 0x7E) {
                out += "\\'" + QByteArray::number(byte, 16).rightJustified(2, '0');
            } else {
                out += c;
            }
        }
        return out;
    }

private:
    QStringList fonts_;
    QList<QRgb> colours_;
};

}  // namespace

QByteArray SelectionToRtf(const QTextCursor& selection, double pixelsPerPoint)
{
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    const QTextDocument* doc = selection.document();
    Tables tables;
    QByteArray body;
    // Blocks are visited while they start at or before the selection end, so a paragraph beginning
    // exactly at `to` still gets a \pard but no text.
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        // The offset in twips, at 20 per point. A textIndent of -40 pixels at 4/3 pixels per point
        // is 30 points, which gives 600 twips and is written as \li600\fi-600.
        const int twips = static_cast<int>(std::lround(-block.blockFormat().textIndent() / pixelsPerPoint * 20));
        body += "\\pard";
        if (twips != 0)
            body += "\\li" + QByteArray::number(twips) + "\\fi" + QByteArray::number(-twips);
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Clips the fragment to the selection; fragments wholly outside it give start >= end
            // and are skipped.
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QStringList families = format.fontFamilies().toStringList();
            // \fs counts half points, so 10.5 points is written as \fs21.
            body += "{\\f" + QByteArray::number(tables.Font(families.value(0))) + "\\fs" +
                    QByteArray::number(std::lround(format.fontPointSize() * 2)) + "\\cf" +
                    QByteArray::number(tables.Colour(format.foreground().color()));
            if (format.fontWeight() > QFont::Normal)
                body += "\\b";
            if (format.fontItalic())
                body += "\\i";
            if (format.fontUnderline())
                body += "\\ul";
            if (format.fontStrikeOut())
                body += "\\strike";
            body += ' ' + Tables::Escaped(fragment.text().mid(start - fragment.position(), end - start)) + '}';
        }
        // A paragraph the selection runs past ends with its line break.
        if (block.position() + block.length() <= to)
            body += "\\par\n";
    }
    return tables.Header() + body + "}";
}

}  // namespace platform
