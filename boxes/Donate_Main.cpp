#include "boxes/Donate_Main.h"

#include "boxes/Placement.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "ui_frmDonate.h"

#include <QKeyEvent>
#include <QPointer>

TfrmDonate::TfrmDonate(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::frmDonate>())
{
    ui_->setupUi(this);

    using platform::Bind;
    Bind(ui_->Button1, &QPushButton::clicked, this, [this](bool) { Button1Click(ui_->Button1); });
    Bind(ui_->imgPaypal, &platform::Picture::Click, this, [this] { imgPaypalClick(ui_->imgPaypal); });
}

TfrmDonate::~TfrmDonate() = default;

void TfrmDonate::ShowModalBox(QWidget* owner)
{
    // The owner may go while the box runs, taking the box with it.
    QPointer<TfrmDonate> box = new TfrmDonate(owner);
    box->exec();
    delete box.data();
}

void TfrmDonate::Button1Click(QObject*)
{
    close();
}

void TfrmDonate::imgPaypalClick(QObject* sender)
{
    platform::ShellOpen(this, sender->property("HelpKeyword").toString(), platform::kShowHide);
}

void TfrmDonate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred over the main window every time it is shown, by the outer
    // frame that the window manager puts round it.
    boxes::CentreOverOwner(*this);
}

void TfrmDonate::keyPressEvent(QKeyEvent* event)
{
    // Escape does not close the box; only its Close button and the title
    // bar's close do.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
