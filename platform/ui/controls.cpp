/*
 * Each builder creates a child widget, names it and sets its place in the parent's coordinates,
 * without a layout. The parent owns the result, so callers must not count on the pointer after the
 * parent is gone.
 */
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace platform {

QGroupBox* makeGroupBox(const char* name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    group->setGeometry(place);
    return group;
}

QLabel* makeLabel(const char* name, const QString& text, int x, int y, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    // Fits the text and font of this moment; a later change of either needs another adjustSize.
    label->adjustSize();
    return label;
}

QCheckBox* makeCheckBox(const char* name, const QString& caption, const QRect& place, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    return box;
}

QLineEdit* makeEdit(const char* name, const QRect& place, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(place);
    return edit;
}

QLabel* makeImage(const char* name, int x, int y, QWidget* parent)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setGeometry(x, y, 16, 16);
    return image;
}

void setTabChain(const std::vector<QWidget*>& controls)
{
    // Links neighbours in list order: a, b, c gives a-b, then b-c. Starting at 1 makes an empty or
    // one-element list do nothing.
    for (size_t i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace platform
