// One-line edit box. Its change event runs inside the operation that changed
// the text; its key-press event sees each typed character before the box.
#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace platform {

class EditBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit EditBox(QWidget* parent = nullptr);   // no length limit

    std::string Text() const;
    // Replaces the text; nothing happens when it equals the present text.
    void SetText(std::string_view text);
    // Empties the box; raises Change when it held any text.
    void Clear();
    // Caret after the last character, nothing selected.
    void SetCaretAtEnd();

signals:
    void Change();            // once after every change of the text, whatever made it
    // 13 for Enter, 10 for Ctrl+Enter, 27 for Escape, the typed character otherwise. A handler
    // may replace the character, or set it to 0 to keep it from the box.
    void KeyPress(char& key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Focus from the keyboard (Tab, Shift+Tab, an accelerator) selects the whole text.
    void focusInEvent(QFocusEvent* event) override;
};

}  // namespace platform
