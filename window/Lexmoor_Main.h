// The dictionary's main window.
#pragma once

#include "platform/StringList.h"

#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class LexmoorFrm;
}
namespace platform {
class RichPane;
class WindowMover;
}

// The text that makes a search list every headword as well.
inline constexpr std::string_view kListAllText = "470352-608417";

class TLexmoorFrm final : public QWidget {
    Q_OBJECT
public:
    explicit TLexmoorFrm(QWidget* parent = nullptr);
    ~TLexmoorFrm() override;

    // Creation.
    void FormCreate();
    // The search, the show step and the formatting step.
    void FindChange();
    void KILClick();
    void Check();
    // Search triggers and click-lookup mode.
    void FChange();
    void FindKeyPress(char& key);
    void ASearchClick();
    void CariClick();
    void ArtiMouseDown();
    void ImgCloseContextPopup();
    // Pane commands.
    void SalinClick();
    void cmbFNameChange();
    // Hidden extras.
    void Label1Click();
    void Label4Click();
    void Label6Click();
    // Frame and box buttons.
    void ftMouseMove();
    void ImgCloseClick();
    void Button1Click();
    void Button2Click22();

    // Headword list of letter 'a' + index: item k is the Word of entry k of
    // that letter's table.
    const platform::StringList& WordList(int index) const;
    platform::WindowMover& Mover() const;

    // Where the result list is exported: "C:\indonesian.txt" on Windows,
    // "indonesian.txt" in the home folder elsewhere.
    static std::string ExportPath();

protected:
    // The first paint queues the first-use work (WarmUp).
    void paintEvent(QPaintEvent* event) override;

private:
    void Connect();
    void WarmUp();
    void AddMatches(std::string_view query);
    void ShowDefinitionOf(const std::string& headword);
    // The formatting step's parts, on the window's pane or a scratch one.
    void FormatHeadwordLine(platform::RichPane& pane);
    void ColourLabels(platform::RichPane& pane);
    void MarkSenseNumbers(platform::RichPane& pane);

    std::unique_ptr<Ui::LexmoorFrm> ui;
    std::unique_ptr<platform::WindowMover> mover_;
    std::array<platform::StringList, 26> wordLists_;
    bool warmUpQueued_ = false;
};
