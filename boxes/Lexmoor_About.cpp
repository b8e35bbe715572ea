#include "boxes/Lexmoor_About.h"

#include "boxes/Placement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "ui_LexmoorAbout.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>

TLexmoorAbout::TLexmoorAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      ui_(std::make_unique<Ui::LexmoorAbout>()),
      mover_(new platform::WindowMover(this))
{
    ui_->setupUi(this);

    using platform::Bind;
    Bind(ui_->Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(ui_->Button1); });
    Bind(ui_->Image3, &platform::Picture::Click, this, [this] { Image3Click(ui_->Image3); });
    Bind(ui_->Label13, &platform::Label::Click, this, [this] { Label5Click(ui_->Label13); });
    Bind(ui_->Label5, &platform::Label::Click, this, [this] { Label5Click(ui_->Label5); });
    Bind(ui_->ImgClose, &platform::Picture::Click, this, [this] { ImgCloseClick(ui_->ImgClose); });
    for (platform::Picture* piece : {ui_->tr, ui_->ft, ui_->tl})
        Bind(piece, &platform::Picture::MouseMove, this, [this, piece] { titleMouseMove(piece); });
    Bind(ui_->title, &platform::Label::MouseMove, this, [this] { titleMouseMove(ui_->title); });
}

TLexmoorAbout::~TLexmoorAbout() = default;

void TLexmoorAbout::ShowModalBox(QWidget* owner)
{
    // The owner may go while the box runs, taking the box with it.
    QPointer<TLexmoorAbout> box = new TLexmoorAbout(owner);
    box->exec();
    delete box.data();
}

void TLexmoorAbout::Button1Click(QObject*)
{
    close();
}

void TLexmoorAbout::ImgCloseClick(QObject*)
{
    close();
}

void TLexmoorAbout::Image3Click(QObject* sender)
{
    platform::ShellOpen(this, sender->property("HelpKeyword").toString(), platform::kShow);
}

void TLexmoorAbout::Label5Click(QObject* sender)
{
    if (const auto* link = qobject_cast<const QLabel*>(sender))
        platform::ShellOpen(this, link->text(), platform::kShow);
}

void TLexmoorAbout::titleMouseMove(QObject*)
{
    mover_->RequestMove();
}

void TLexmoorAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the whole desktop, every time it is shown. The box has no
    // frame, so its client area is the whole box; Qt's frame position is not
    // used, since Qt may still suppose a frame that a window manager drew
    // round an earlier window for a moment.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(QRect(boxes::CentredIn(screen->virtualGeometry(), size()), size()));
}

void TLexmoorAbout::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box; only its Close button and close picture do.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
