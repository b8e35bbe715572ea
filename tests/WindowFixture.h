// Helpers for tests that drive the real main window.
#pragma once

#include "platform/Controls.h"
#include "platform/EditBox.h"
#include "platform/RichPane.h"
#include "platform/SortedListBox.h"
#include "window/Lexmoor_Main.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

// The window's controls, found by name as a user of the form would.
struct MainControls {
    explicit MainControls(TLexmoorFrm& window)
        : Find(Get<platform::EditBox>(window, "Find")),
          KIL(Get<platform::SortedListBox>(window, "KIL")),
          Arti(Get<platform::RichPane>(window, "Arti")),
          NI(Get<platform::Label>(window, "NI")),
          m1(Get<QRadioButton>(window, "m1")),
          m2(Get<QRadioButton>(window, "m2")),
          m3(Get<QRadioButton>(window, "m3")),
          ASearch(Get<QCheckBox>(window, "ASearch")),
          chkWP(Get<QCheckBox>(window, "chkWP")),
          Cari(Get<QPushButton>(window, "Cari")),
          cmbFName(Get<platform::DropDownList>(window, "cmbFName")),
          cmbStyle(Get<platform::DropDownList>(window, "cmbStyle"))
    {
    }

    template <class T>
    static T* Get(QWidget& window, const char* name)
    {
        T* control = window.findChild<T*>(QString::fromLatin1(name));
        if (!control)
            qFatal("control %s missing", name);
        return control;
    }

    platform::EditBox* Find;
    platform::SortedListBox* KIL;
    platform::RichPane* Arti;
    platform::Label* NI;
    QRadioButton* m1;
    QRadioButton* m2;
    QRadioButton* m3;
    QCheckBox* ASearch;
    QCheckBox* chkWP;
    QPushButton* Cari;
    platform::DropDownList* cmbFName;
    platform::DropDownList* cmbStyle;
};

// Base of the tests that drive the window: a fresh one for every test
// function (open it in init(), close it in cleanup()).
class WindowTest : public QObject {
protected:
    enum class Shown { No, Exposed, Active };

    [[nodiscard]] bool OpenWindow(Shown shown)
    {
        window = new TLexmoorFrm;
        controls = new MainControls(*window);
        if (shown == Shown::No)
            return true;
        window->show();
        if (shown == Shown::Exposed)
            return QTest::qWaitForWindowExposed(window);
        window->activateWindow();
        return QTest::qWaitForWindowActive(window);
    }
    void CloseWindow()
    {
        delete controls;
        delete window;
        controls = nullptr;
        window = nullptr;
    }

    TLexmoorFrm* window = nullptr;
    MainControls* controls = nullptr;
};

// A definition as the pane reads it back: every CR becomes CR LF, plus one
// CR LF at the end.
inline std::string AsPaneText(std::string_view definition)
{
    std::string out;
    for (const char c : definition) {
        out += c;
        if (c == '\r')
            out += '\n';
    }
    return out + "\r\n";
}
