// Read-only rich-text pane. Its text reads back with every line followed by
// CR LF, and selection positions count the CR and the LF as one position each,
// so a position found in Text() can be selected directly.
#pragma once

#include <QColor>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>
#include <string>
#include <string_view>
#include <vector>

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
    ~RichPane() override;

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
    void SetSelLength(int count);        // end = start + count, cut at the end; the view does not move
    std::string SelText() const;
    void SelectAll();
    void CopyToClipboard();              // the selection, with formatting (HTML, RTF) and as plain text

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
    // The selection is shown only while the pane has the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // A selection set by the program reaches the widget before any event does.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // The text read back, with the document position of every paragraph.
    struct TextCache {
        bool valid = false;
        std::string text;
        std::vector<int> blockStarts;   // document positions
        int documentEnd = 0;            // position after the last character
    };

    int ToDocument(int position) const;    // CR LF position -> document position
    int FromDocument(int position) const;  // document position -> CR LF position
    const TextCache& Cache() const;
    QTextCharFormat BaseFormat() const;
    bool WholeTextSelected() const;
    void MergeSelFormat(const QTextCharFormat& format);
    void ReplaceDocument(const QString& text);
    // The program's selections and attribute changes are gathered in one
    // edit block and reach the layout and the widget together, before the
    // pane handles its next event.
    void Batch();
    void Flush();
    void PushSelection();
    void TakeWidgetSelection();
    double PixelsPerPoint() const;

    QString baseFace_;
    double basePoints_;
    int tag_ = 0;
    QTextCursor selection_;          // the pane's selection, as the program sees it
    int requestedStart_ = -1;        // CR LF position last given to SetSelStart
    bool allSelected_ = false;       // the selection was made by SelectAll
    bool newText_ = false;           // the text was replaced: show its start
    mutable TextCache cache_;
    bool formatting_ = false;        // our own attribute change: the text stays
    bool pushing_ = false;           // our own change of the widget's cursor
    QTextCursor batch_;
    bool batchOpen_ = false;
    bool flushQueued_ = false;
    bool pushPending_ = false;
};

}  // namespace platform
