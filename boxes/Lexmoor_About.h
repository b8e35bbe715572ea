// The about box: product, maker and the maker's links, on a borderless
// window that is dragged by its painted title strip.
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LexmoorAbout;
}
namespace platform {
class WindowMover;
}

class TLexmoorAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TLexmoorAbout(QWidget* owner = nullptr);
    ~TLexmoorAbout() override;

    // Creates a box over `owner`, runs it modally and destroys it.
    static void ShowModalBox(QWidget* owner);

    // Moves the box for the drag pieces of its title strip.
    platform::WindowMover& Mover() const { return *mover_; }

    // Handlers; each takes the control that raised the event.
    void Button1Click(QObject* sender);
    void Image3Click(QObject* sender);
    void Label5Click(QObject* sender);
    void ImgCloseClick(QObject* sender);
    void titleMouseMove(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::LexmoorAbout> ui_;
    platform::WindowMover* mover_;
};
