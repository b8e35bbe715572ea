// The donation box: the maker's account and a picture that opens the
// payment service's donation page.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class frmDonate;
}

class TfrmDonate final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDonate(QWidget* owner = nullptr);
    ~TfrmDonate() override;

    // Creates a box over `owner`, runs it modally and destroys it.
    static void ShowModalBox(QWidget* owner);

    // Handlers; each takes the control that raised the event.
    void Button1Click(QObject* sender);
    void imgPaypalClick(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::frmDonate> ui_;
};
