#include "platform/SortedListBox.h"
#include "platform/FlagScope.h"

#include "platform/Ansi.h"
#include "platform/Collation.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

namespace {

bool Less(const std::string& a, const std::string& b)
{
    return FoldedLess(a, b);
}

// Every row is one line of 16 pixels, whatever the font's metrics make of
// it, so that the rows fall where the form was laid out for.
constexpr int kItemHeight = 16;

class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kItemHeight);
        return size;
    }
};

}  // namespace

class SortedListModel final : public QAbstractListModel {
public:
    explicit SortedListModel(QObject* parent) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return FromAnsi(items_[static_cast<std::size_t>(index.row())]);
    }

    const std::vector<std::string>& Items() const { return items_; }

    void Clear()
    {
        beginResetModel();
        items_.clear();
        endResetModel();
    }

    // Returns the row the item went to.
    int Insert(std::string_view item)
    {
        const auto at = std::upper_bound(items_.begin(), items_.end(), item,
                                         [](std::string_view a, const std::string& b) { return FoldedLess(a, b); });
        const int row = static_cast<int>(at - items_.begin());
        beginInsertRows(QModelIndex(), row, row);
        items_.insert(at, std::string(item));
        endInsertRows();
        return row;
    }

    // Merges a sorted batch after equal items already held.
    void Merge(std::vector<std::string> sorted)
    {
        if (sorted.empty())
            return;
        if (items_.empty()) {
            beginInsertRows(QModelIndex(), 0, static_cast<int>(sorted.size()) - 1);
            items_ = std::move(sorted);
            endInsertRows();
            return;
        }
        std::vector<std::string> merged;
        merged.reserve(items_.size() + sorted.size());
        std::merge(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()),
                   std::make_move_iterator(sorted.begin()), std::make_move_iterator(sorted.end()),
                   std::back_inserter(merged), Less);
        beginResetModel();
        items_ = std::move(merged);
        endResetModel();
    }

private:
    std::vector<std::string> items_;
};

SortedListBox::SortedListBox(QWidget* parent) : QListView(parent), model_(nullptr)
{
    // Created here, not in the initialiser list: adding a child sends this
    // list an event, which its members must already be there to receive.
    model_ = new SortedListModel(this);
    setModel(model_);
    setItemDelegate(new FixedHeightDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

SortedListBox::~SortedListBox() = default;

void SortedListBox::Clear()
{
    const FlagScope scope(programmatic_);
    pending_.clear();
    model_->Clear();
    selectionModel()->clear();
}

void SortedListBox::Add(std::string_view item)
{
    pending_.emplace_back(item);
    if (!settleQueued_) {
        settleQueued_ = true;
        QMetaObject::invokeMethod(this, &SortedListBox::Settle, Qt::QueuedConnection);
    }
}

void SortedListBox::AddAll(std::vector<std::string> items)
{
    Settle();
    std::stable_sort(items.begin(), items.end(), Less);
    Merge(std::move(items));
}

void SortedListBox::AddAllSorted(std::vector<std::string> items)
{
    Settle();
    Merge(std::move(items));
}

void SortedListBox::Settle() const
{
    settleQueued_ = false;
    if (pending_.empty())
        return;
    std::vector<std::string> items = std::move(pending_);
    pending_.clear();
    if (items.size() == 1) {
        const FlagScope scope(programmatic_);
        model_->Insert(items.front());
        return;
    }
    std::stable_sort(items.begin(), items.end(), Less);
    Merge(std::move(items));
}

void SortedListBox::Merge(std::vector<std::string> sorted) const
{
    if (sorted.empty())
        return;
    const FlagScope scope(programmatic_);
    // The selected item keeps its selection: it moves down by the number of
    // new items that sort before it (equal ones go after it).
    const QModelIndexList rows = selectionModel()->selectedRows();
    int selected = rows.isEmpty() ? -1 : rows.front().row();
    if (selected >= 0) {
        const std::string& item = model_->Items()[static_cast<std::size_t>(selected)];
        selected += static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), item, Less) - sorted.begin());
    }
    model_->Merge(std::move(sorted));
    if (selected >= 0)
        selectionModel()->setCurrentIndex(model_->index(selected), QItemSelectionModel::ClearAndSelect);
}

int SortedListBox::Count() const
{
    Settle();
    return model_->rowCount();
}

const std::string& SortedListBox::Item(int index) const
{
    Settle();
    return model_->Items().at(static_cast<std::size_t>(index));
}

const std::vector<std::string>& SortedListBox::Items() const
{
    Settle();
    return model_->Items();
}

int SortedListBox::ItemIndex() const
{
    Settle();
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void SortedListBox::SetItemIndex(int index)
{
    Settle();
    const FlagScope scope(programmatic_);
    if (index < 0 || index >= Count()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    selectionModel()->setCurrentIndex(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

bool SortedListBox::event(QEvent* event)
{
    if (model_ != nullptr && !pending_.empty())
        Settle();
    return QListView::event(event);
}

bool SortedListBox::viewportEvent(QEvent* event)
{
    if (model_ != nullptr && !pending_.empty())
        Settle();
    return QListView::viewportEvent(event);
}

void SortedListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
}

void SortedListBox::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QListView::selectionChanged(selected, deselected);
    if (!programmatic_ && !selected.isEmpty())
        emit Click();
}

QItemSelectionModel::SelectionFlags SortedListBox::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const
{
    // A press in the blank area below the last item hits no item: the
    // selection stays where it was.
    if (!index.isValid())
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle))
        command = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    return command;
}

}  // namespace platform
