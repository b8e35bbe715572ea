#include "platform/RichPane.h"
#include "platform/FlagScope.h"

#include "platform/Ansi.h"
#include "platform/RtfWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>

namespace platform {

namespace {

const QString kDefaultFace = QStringLiteral("Arial");
constexpr double kDefaultPoints = 10;

// Puts both scroll bars back where they stood when it was made. Moving the
// widget's cursor scrolls it into view, and only the user's own moves of
// the caret may move what the reader sees.
class KeepView final {
public:
    explicit KeepView(QAbstractScrollArea& area)
        : area_(area), left_(area.horizontalScrollBar()->value()), top_(area.verticalScrollBar()->value())
    {
    }
    ~KeepView()
    {
        area_.horizontalScrollBar()->setValue(left_);
        area_.verticalScrollBar()->setValue(top_);
    }
    KeepView(const KeepView&) = delete;
    KeepView& operator=(const KeepView&) = delete;

private:
    QAbstractScrollArea& area_;
    int left_;
    int top_;
};

}  // namespace

RichPane::RichPane(QWidget* parent)
    : QTextEdit(parent), baseFace_(kDefaultFace), basePoints_(kDefaultPoints)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);

    QFont font(kDefaultFace);
    font.setPointSizeF(kDefaultPoints);
    setFont(font);
    document()->setDefaultFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);

    selection_ = QTextCursor(document());
    batch_ = QTextCursor(document());
    QTextCursor(document()).setBlockCharFormat(BaseFormat());

    // Attribute changes leave the text as it is; anything else may not.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
        if (!formatting_)
            cache_.valid = false;
    });
    // The user's own selection (mouse, keyboard) is the pane's selection.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichPane::TakeWidgetSelection);
    connect(this, &QTextEdit::selectionChanged, this, &RichPane::TakeWidgetSelection);
}

RichPane::~RichPane()
{
    if (batchOpen_) {
        const FlagScope scope(formatting_);
        batchOpen_ = false;
        batch_.endEditBlock();
    }
}

const RichPane::TextCache& RichPane::Cache() const
{
    if (cache_.valid)
        return cache_;
    cache_.text.clear();
    cache_.blockStarts.clear();
    const QTextDocument* doc = document();
    cache_.blockStarts.reserve(static_cast<std::size_t>(doc->blockCount()));
    const QTextBlock last = doc->lastBlock();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        cache_.blockStarts.push_back(block.position());
        cache_.text += ToAnsi(block.text());
        if (block != last)
            cache_.text += "\r\n";
    }
    cache_.documentEnd = doc->characterCount() - 1;
    cache_.valid = true;
    return cache_;
}

int RichPane::ToDocument(int position) const
{
    const TextCache& cache = Cache();
    position = std::clamp(position, 0, static_cast<int>(cache.text.size()));
    // Paragraph b starts at CR LF position blockStarts[b] + b.
    int low = 0;
    int high = static_cast<int>(cache.blockStarts.size()) - 1;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (cache.blockStarts[static_cast<std::size_t>(mid)] + mid <= position)
            low = mid;
        else
            high = mid - 1;
    }
    const int block = low;
    const int start = cache.blockStarts[static_cast<std::size_t>(block)];
    const bool lastBlock = block + 1 == static_cast<int>(cache.blockStarts.size());
    const int end = lastBlock ? cache.documentEnd : cache.blockStarts[static_cast<std::size_t>(block) + 1] - 1;
    const int offset = position - (start + block);
    if (start + offset <= end)
        return start + offset;   // a character of the paragraph, or its CR
    return end + 1;              // the LF: start of the next paragraph
}

int RichPane::FromDocument(int position) const
{
    const TextCache& cache = Cache();
    position = std::clamp(position, 0, cache.documentEnd);
    const auto after = std::upper_bound(cache.blockStarts.begin(), cache.blockStarts.end(), position);
    const int block = static_cast<int>(after - cache.blockStarts.begin()) - 1;
    return position + block;
}

std::string RichPane::Text() const
{
    return Cache().text;
}

int RichPane::LineCount() const
{
    // The text ends with a line break, so the last paragraph is always empty.
    return document()->blockCount() - 1;
}

std::string RichPane::Line(int index) const
{
    if (index < 0 || index >= LineCount())
        return {};
    return ToAnsi(document()->findBlockByNumber(index).text());
}

QTextCharFormat RichPane::BaseFormat() const
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{baseFace_});
    format.setFontPointSize(basePoints_);
    format.setForeground(QBrush(Qt::black));
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    return format;
}

void RichPane::ReplaceDocument(const QString& text)
{
    // The old text goes and the new one comes within one edit block, so the
    // layout never sees the empty document in between: that would hide the
    // scroll bar and lay the new text out a second time when it comes back.
    Batch();
    const QTextCharFormat base = BaseFormat();
    {
        const FlagScope scope(pushing_);
        QTextCursor cursor(document());
        cursor.select(QTextCursor::Document);
        cursor.removeSelectedText();
        cursor.setBlockFormat(QTextBlockFormat());
        cursor.setBlockCharFormat(base);
        cursor.setCharFormat(base);
        if (!text.isEmpty())
            cursor.insertText(text, base);
    }
    cache_.valid = false;
    selection_.setPosition(0);
    requestedStart_ = -1;
    allSelected_ = false;
    newText_ = true;
}

void RichPane::SetLines(std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    QString lines;
    lines.reserve(static_cast<qsizetype>(text.size()) + 1);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos)
            end = text.size();
        lines += FromAnsi(text.substr(begin, end - begin));
        lines += QChar::ParagraphSeparator;
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    ReplaceDocument(lines);
}

void RichPane::ClearText()
{
    ReplaceDocument(QString());
}

int RichPane::SelStart() const
{
    return FromDocument(selection_.selectionStart());
}

void RichPane::SetSelStart(int position)
{
    const int length = static_cast<int>(Cache().text.size());
    requestedStart_ = std::clamp(position, 0, length);
    allSelected_ = false;
    Batch();
    selection_.setPosition(ToDocument(requestedStart_));
}

int RichPane::SelLength() const
{
    return FromDocument(selection_.selectionEnd()) - FromDocument(selection_.selectionStart());
}

void RichPane::SetSelLength(int count)
{
    // A start placed on the LF of a line break counts from there, although
    // the selection itself can only begin at the next paragraph.
    const int start = requestedStart_ >= 0 ? requestedStart_ : SelStart();
    const int textLength = static_cast<int>(Cache().text.size());
    const long long end = std::clamp(static_cast<long long>(start) + count, 0LL, static_cast<long long>(textLength));
    Batch();
    selection_.setPosition(ToDocument(start));
    selection_.setPosition(ToDocument(static_cast<int>(end)), QTextCursor::KeepAnchor);
}

std::string RichPane::SelText() const
{
    const std::string& text = Cache().text;
    const int start = SelStart();
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()));
}

void RichPane::SelectAll()
{
    requestedStart_ = -1;
    allSelected_ = true;
    Batch();
    selection_.setPosition(0);
    selection_.setPosition(Cache().documentEnd, QTextCursor::KeepAnchor);
}

void RichPane::CopyToClipboard()
{
    if (!selection_.hasSelection())
        return;
    auto* data = new QMimeData;
    data->setHtml(QTextDocumentFragment(selection_).toHtml());
    QString plain = FromAnsi(SelText());
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    data->setText(plain);
    const QByteArray rtf = SelectionToRtf(selection_, PixelsPerPoint());
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/x-qt-windows-mime;value=\"Rich Text Format\""), rtf);
    QApplication::clipboard()->setMimeData(data);
}

bool RichPane::WholeTextSelected() const
{
    // In an empty pane every selection covers the whole text; only one made
    // by SelectAll means the whole pane there, so that formatting the empty
    // headword range does not change the base format.
    const int end = Cache().documentEnd;
    return selection_.selectionStart() == 0 && selection_.selectionEnd() == end && (end > 0 || allSelected_);
}

void RichPane::MergeSelFormat(const QTextCharFormat& format)
{
    Batch();
    const FlagScope scope(formatting_);
    selection_.mergeCharFormat(format);
}

void RichPane::SetSelColor(const QColor& color)
{
    QTextCharFormat format;
    format.setForeground(QBrush(color));
    MergeSelFormat(format);
}

void RichPane::SetSelStyle(FontStyle style)
{
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(style.italic);
    format.setFontUnderline(style.underline);
    format.setFontStrikeOut(style.strikeOut);
    MergeSelFormat(format);
}

void RichPane::SetSelSize(double points)
{
    if (WholeTextSelected())
        basePoints_ = points;
    QTextCharFormat format;
    format.setFontPointSize(points);
    MergeSelFormat(format);
}

void RichPane::SetSelFaceName(const QString& face)
{
    const QString cut = face.left(kMaxFaceName);
    if (WholeTextSelected())
        baseFace_ = cut;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{cut});
    MergeSelFormat(format);
}

double RichPane::PixelsPerPoint() const
{
    return logicalDpiX() / 72.0;
}

void RichPane::SetParaWrapOffset(double points)
{
    const double offset = points * PixelsPerPoint();
    const QTextDocument* doc = document();
    const int start = selection_.selectionStart();
    int end = selection_.selectionEnd();
    // A selection that ends where a paragraph begins does not touch it.
    if (end > start && doc->findBlock(end).position() == end)
        --end;
    Batch();
    const FlagScope scope(formatting_);
    const QTextBlock stop = doc->findBlock(end).next();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block != stop; block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const double firstLine = format.leftMargin() + format.textIndent();
        format.setLeftMargin(firstLine + offset);
        format.setTextIndent(-offset);
        QTextCursor(block).setBlockFormat(format);
    }
}

CharAttributes RichPane::AttributesAt(int position) const
{
    const int at = ToDocument(position);
    const QTextBlock block = document()->findBlock(at);
    QTextCharFormat format = block.charFormat();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(at)) {
            format = fragment.charFormat();
            break;
        }
    }
    CharAttributes attributes;
    attributes.color = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                         : palette().color(QPalette::Text);
    attributes.style.bold = format.fontWeight() > QFont::Medium;
    attributes.style.italic = format.fontItalic();
    attributes.style.underline = format.fontUnderline();
    attributes.style.strikeOut = format.fontStrikeOut();
    attributes.points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                        : document()->defaultFont().pointSizeF();
    const QStringList families = format.fontFamilies().toStringList();
    attributes.face = families.isEmpty() ? document()->defaultFont().family() : families.front();
    return attributes;
}

double RichPane::WrapOffsetAt(int position) const
{
    const QTextBlock block = document()->findBlock(ToDocument(position));
    return -block.blockFormat().textIndent() / PixelsPerPoint();
}

QString RichPane::BaseFace() const
{
    return baseFace_;
}

double RichPane::BasePoints() const
{
    return basePoints_;
}

void RichPane::Batch()
{
    if (!batchOpen_) {
        batch_.beginEditBlock();
        batchOpen_ = true;
    }
    pushPending_ = true;
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(this, &RichPane::Flush, Qt::QueuedConnection);
    }
}

void RichPane::Flush()
{
    flushQueued_ = false;
    if (batchOpen_) {
        // The block holds our attribute changes and, after SetLines, text
        // already accounted for; a length that moved means someone else
        // changed the text meanwhile.
        const FlagScope scope(formatting_);
        batchOpen_ = false;
        batch_.endEditBlock();
        if (cache_.valid && cache_.documentEnd != document()->characterCount() - 1)
            cache_.valid = false;
    }
    if (pushPending_)
        PushSelection();
}

void RichPane::PushSelection()
{
    pushPending_ = false;
    QTextCursor shown = selection_;
    if (!hasFocus())
        shown.clearSelection();
    // The program's selections (the formatting step ends at the last sense
    // number) must not scroll the reader away from the definition's start:
    // the view stays where it was, at the top for a newly shown text.
    if (newText_) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
    }
    newText_ = false;
    const KeepView view(*this);
    const FlagScope scope(pushing_);
    setTextCursor(shown);
}

void RichPane::TakeWidgetSelection()
{
    // Only the user's moves count; the widget's cursor also follows our own
    // changes of the document, and those must not become the selection.
    if (pushing_ || formatting_)
        return;
    // Moved rather than assigned: a cursor must not be freed while the
    // document may still be walking its cursors.
    const QTextCursor shown = textCursor();
    selection_.setPosition(shown.anchor());
    selection_.setPosition(shown.position(), QTextCursor::KeepAnchor);
    requestedStart_ = -1;
    allSelected_ = false;
    pushPending_ = false;
}

bool RichPane::event(QEvent* event)
{
    if (batchOpen_ || pushPending_)
        Flush();
    return QTextEdit::event(event);
}

bool RichPane::viewportEvent(QEvent* event)
{
    if (batchOpen_ || pushPending_)
        Flush();
    return QTextEdit::viewportEvent(event);
}

// Gaining or losing the focus leaves the view alone: a click gives the focus
// before the press arrives, and a jump then would put the caret on whatever
// line the jump brought under the pointer.
void RichPane::focusInEvent(QFocusEvent* event)
{
    const KeepView view(*this);
    const FlagScope scope(pushing_);
    QTextEdit::focusInEvent(event);
    setTextCursor(selection_);
}

void RichPane::focusOutEvent(QFocusEvent* event)
{
    const KeepView view(*this);
    const FlagScope scope(pushing_);
    QTextEdit::focusOutEvent(event);
    QTextCursor shown = selection_;
    shown.clearSelection();
    setTextCursor(shown);
}

void RichPane::mousePressEvent(QMouseEvent* event)
{
    QTextEdit::mousePressEvent(event);
    TakeWidgetSelection();
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void RichPane::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTextEdit::mouseDoubleClickEvent(event);
    TakeWidgetSelection();
    emit MouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

}  // namespace platform
