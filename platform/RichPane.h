// Read-only rich-text pane. Its text reads back with every line followed by
// CR LF, and selection positions count the CR and the LF as one position each,
// so a position found in Text() can be selected directly.
#pragma once

#include <QColor>
#include <QTextEdit>
#include <string>
#include <string_view>

namespace platform {

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// What a character of the pane carries, for reading formatting back.
struct CharAttributes {
    QColor color;
    FontStyle style;
    double points = 0;
    QString face;
};

class RichPane final : public QTextEdit {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
public:
    static constexpr int kMaxFaceName = 31;

    explicit RichPane(QWidget* parent = nullptr);

    // Every paragraph followed by "\r\n"; "" for an empty pane.
    std::string Text() const;
    int LineCount() const;
    std::string Line(int index) const;   // paragraph without its line break

    // Replaces the whole text: lines end at CR, LF or CR LF; every line goes
    // in with the base format; the pane repaints once.
    void SetLines(std::string_view text);
    void ClearText();

    int SelStart() const;
    void SetSelStart(int position);      // caret there, nothing selected
    int SelLength() const;
    void SetSelLength(int count);        // end = start + count, cut at the end; scrolls the caret into view
    std::string SelText() const;
    void SelectAll();
    void CopyToClipboard();              // the selection, with formatting (HTML, RTF-free) and as plain text

    // Attributes of the selection. A face or size applied to the whole text
    // also becomes the base format that later text takes.
    void SetSelColor(const QColor& color);   // always explicit
    void SetSelStyle(FontStyle style);       // all four flags written together
    void SetSelSize(double points);
    void SetSelFaceName(const QString& face);  // cut to 31 characters
    // Offset of the wrapped lines of every paragraph the selection touches
    // from the paragraph's first line (a hanging indent).
    void SetParaWrapOffset(double points);

    CharAttributes AttributesAt(int position) const;   // character at a CR LF position
    double WrapOffsetAt(int position) const;           // points, paragraph holding position
    QString BaseFace() const;
    double BasePoints() const;

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

signals:
    // Raised after the pane's own handling of every press in its text area,
    // the second press of a double-click included.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int ToDocument(int position) const;    // CR LF position -> document position
    int FromDocument(int position) const;  // document position -> CR LF position
    QString baseFace_;
    double basePoints_;
    int tag_ = 0;
};

}  // namespace platform
