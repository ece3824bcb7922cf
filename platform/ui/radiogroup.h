#pragma once
// A group of exclusive choices laid out in columns, read and set by the index of the chosen item.
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QRadioButton;

class RadioGroup final : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
               const QRect& place, QWidget* parent);

    // -1 while no item is chosen.
    int itemIndex() const;
    // An index past the last item chooses the last one.
    void setItemIndex(int index);
    QRadioButton* item(int index) const { return items_[size_t(index)]; }

signals:
    // The user chose an item.
    void clicked();

private:
    std::vector<QRadioButton*> items_;
};
