// Small controls: labels, drop-down lists, pictures.
#pragma once

#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace platform {

// A transparent label that sizes itself to its text (keeping its right edge
// when right-aligned). Its buddy is the control its accelerator focuses.
class Label final : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    void SetCaption(const QString& caption);
    // Sizes the label to its present text and font; done by SetCaption, and
    // on its own before the first showing and after a change of font.
    void FitToText();

signals:
    void Click();       // left button pressed and released over the label
    void MouseMove();   // every pointer movement over it, buttons held or not

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// Drop-down list whose entries are chosen, not typed. Only the user's choice
// raises Change; the program's changes raise nothing.
class DropDownList final : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownList(QWidget* parent = nullptr);

    int ItemIndex() const;
    void SetItemIndex(int index);          // -1 selects nothing
    QString ItemText(int index) const;     // "" for -1 or out of range
    void AppendItems(const QStringList& items);  // in order, redraw suspended
    int IndexOfText(const QString& text) const;  // first whole entry, ignoring case; -1 if none

    void showPopup() override;

signals:
    void Change();

protected:
    // Typed letters choose the first entry, from the top, that begins with
    // them, ignoring case; a pause of half a second starts a new prefix.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void TypeLetters(const QString& letters, quint64 timestamp);
    bool changed_ = false;  // the shown entry changed since the popup last opened
    QString prefix_;        // letters typed so far without a pause
    qint64 lastTyped_ = 0;  // when the last letter came, in ms
    bool lastStamped_ = false;
};

// A picture: drawn at its own size from the top-left corner and cut to the
// control (default), stretched over the control, or with the control taking
// the picture's size. Transparent pictures leave out the pixels of the
// bottom-left pixel's colour. JPEG files are decoded with libjpeg.
class Picture final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString picture READ PictureFile WRITE SetPictureFile)
    Q_PROPERTY(bool stretch READ Stretch WRITE SetStretch)
    Q_PROPERTY(bool autoSize READ AutoSize WRITE SetAutoSize)
    Q_PROPERTY(bool transparent READ Transparent WRITE SetTransparent)
public:
    explicit Picture(QWidget* parent = nullptr);

    QString PictureFile() const { return file_; }
    void SetPictureFile(const QString& file);
    void SetImage(const QImage& image);
    const QImage& Image() const { return image_; }

    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);

signals:
    void MouseMove();     // every pointer movement over it, buttons held or not
    void Click();         // left button pressed and released over it
    void ContextPopup();  // right button released over it, wherever it was pressed

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Prepare();
    QString file_;
    QImage image_;
    QPixmap shown_;
    bool stretch_ = false;
    bool autoSize_ = false;
    bool transparent_ = false;
    bool pressed_ = false;
};

}  // namespace platform
