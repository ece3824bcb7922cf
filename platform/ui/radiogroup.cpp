/*
 * Lays radio buttons out on a fixed grid inside a group box and maps between the checked button
 * and its index. The vector keeps the buttons in item order, so a position in it is the item
 * index.
 */
#include "platform/ui/radiogroup.h"

#include <QRadioButton>
#include <algorithm>

namespace {

constexpr int kSideMargin = 8;
constexpr int kCaptionHeight = 16;
constexpr int kItemHeight = 17;

} // namespace

RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                       const QRect& place, QWidget* parent)
    : QGroupBox(caption, parent)
{
    setObjectName(name);
    setGeometry(place);
    // Rounds up: 5 items in 2 columns give (5 + 1) / 2 = 3 rows. columns must be at least 1.
    const int rows = (int(items.size()) + columns - 1) / columns;
    const int columnWidth = (place.width() - 2 * kSideMargin) / columns;
    const int rowHeight = (place.height() - kCaptionHeight - 4) / std::max(rows, 1);
    for (int i = 0; i < int(items.size()); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Items fill across before down: with 2 columns, item 3 sits in column 1, row 1.
        const int column = i % columns;
        const int row = i / columns;
        button->setGeometry(kSideMargin + column * columnWidth,
                            kCaptionHeight + row * rowHeight + (rowHeight - kItemHeight) / 2, columnWidth - 4,
                            kItemHeight);
        // QRadioButton emits clicked for user actions but not for setChecked, so setItemIndex
        // stays silent.
        connect(button, &QRadioButton::clicked, this, &RadioGroup::clicked);
        items_.push_back(button);
    }
}

int RadioGroup::itemIndex() const
{
    const auto chosen = std::find_if(items_.begin(), items_.end(), [](QRadioButton* b) { return b->isChecked(); });
    return chosen == items_.end() ? -1 : int(chosen - items_.begin());
}

void RadioGroup::setItemIndex(int index)
{
    // A negative index chooses the first item. The group must hold at least one.
    items_[size_t(std::clamp(index, 0, int(items_.size()) - 1))]->setChecked(true);
}
