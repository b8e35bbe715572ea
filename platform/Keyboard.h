// Keyboard conventions of the forms.
#pragma once

#include <QRadioButton>
#include <QWidget>
#include <initializer_list>

namespace platform {

// Of a group of radio buttons only the selected one is a tab stop, so Tab
// enters the group at its selected button.
void MakeRadioGroup(std::initializer_list<QRadioButton*> buttons);

// While the focus is on a push button, check box or radio button (which take
// no typed characters) an accelerator letter alone acts as Alt+letter does.
// Both act before the key returns (Qt's own mnemonics press a button a moment
// later), in either letter case.
void InstallPlainAccelerators(QWidget* window);

// Enter (Return or the keypad's Enter, with no modifier) on a focused push
// button presses it, as Space does. The forms have no default button, so
// Enter on any other control presses nothing.
void InstallEnterOnButtons(QWidget* window);

}  // namespace platform
