// List box that keeps its 8-bit items in platform::FoldedLess order.
// Only the user's selection raises Click.
#pragma once

#include <QListView>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SortedListModel;

class SortedListBox final : public QListView {
    Q_OBJECT
public:
    explicit SortedListBox(QWidget* parent = nullptr);
    ~SortedListBox() override;

    void Clear();                                   // no item, no selection, no Click
    void Add(std::string_view item);                // placed after equal items
    void AddAll(std::vector<std::string> items);    // one batch: same result as adding each in turn, O(n log n)
    int Count() const;
    const std::string& Item(int index) const;
    const std::vector<std::string>& Items() const;  // displayed order

    int ItemIndex() const;           // -1 when nothing is selected
    void SetItemIndex(int index);    // -1 clears the selection; raises no Click

    // Batch whose items are already in platform::FoldedLess order (stable).
    void AddAllSorted(std::vector<std::string> items);

signals:
    void Click();   // the user selected an item, by mouse or keyboard

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Click follows the selection: a mouse press moves the current item
    // before it selects, a key selects before it moves the current item.
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // The user can move the selection but never empty it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    // Items added one by one are in place before the list handles an event.
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Single additions wait here and go in as one batch, so that a long run
    // of Add calls costs no more than one AddAll.
    void Settle() const;
    void Merge(std::vector<std::string> sorted) const;
    SortedListModel* model_;
    mutable std::vector<std::string> pending_;
    mutable bool settleQueued_ = false;
    mutable bool programmatic_ = false;
};

}  // namespace platform
