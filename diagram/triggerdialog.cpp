/*
 * Builds the trigger form and turns its controls into settings and back. load fills the controls;
 * settings reads them and either returns a result or gives a reason for refusing. OK goes through
 * that check before the dialog is accepted, while switching off is told by a signal of its own.
 * The lists' positions are the stored values, so their order matters.
 */
#include "diagram/triggerdialog.h"

#include "diagram/dialogparts.h"
#include "diagram/timeformat.h"
#include "port/portlines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace diagram {

namespace {

using Kind = TriggerCondition::Kind;

QString hex(uint8_t value)
{
    // Two digits with a leading zero, so 10 shows as 0A.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QLineEdit* hexEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(2);
    // Zero digits are allowed so that the field can be emptied while typing; settings reads an
    // empty field as 0.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), edit));
    return edit;
}

} // namespace

TriggerDialog::TriggerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TriggerDialog"));
    setWindowTitle(tr("Триггер"));
    auto* form = new QFormLayout(this);
    KindBox = new QComboBox(this);
    KindBox->setObjectName(QStringLiteral("KindBox"));
    KindBox->addItems({tr("Фронт (0 → 1)"), tr("Спад (1 → 0)"), tr("Любой перепад"), tr("Импульс короче"),
                       tr("Импульс длиннее"), tr("Байт данных равен")});
    LineBox = new QComboBox(this);
    LineBox->setObjectName(QStringLiteral("LineBox"));
    // The box's index becomes the condition's line number, so the entries must keep the order of
    // kLines.
    for (const portlines::Line& line : portlines::kLines)
        LineBox->addItem(QString::fromLatin1(line.name));
    WidthBox = new QSpinBox(this);
    WidthBox->setObjectName(QStringLiteral("WidthBox"));
    WidthBox->setRange(0, 3'600'000);
    WidthBox->setSuffix(millisecondsSuffix());
    ValueEdit = hexEdit("ValueEdit", this);
    MaskEdit = hexEdit("MaskEdit", this);
    ModeBox = new QComboBox(this);
    ModeBox->setObjectName(QStringLiteral("ModeBox"));
    // Same order as TriggerSettings::Mode, since the index is cast to it.
    ModeBox->addItems({tr("однократно"), tr("обычный")});
    ShareBox = new QSpinBox(this);
    ShareBox->setObjectName(QStringLiteral("ShareBox"));
    ShareBox->setRange(0, 100);
    ShareBox->setSuffix(tr(" %"));
    ReasonLabel = reasonLabel(this);
    form->addRow(tr("Условие:"), KindBox);
    form->addRow(tr("Линия:"), LineBox);
    form->addRow(tr("Длительность:"), WidthBox);
    form->addRow(tr("Значение (hex):"), ValueEdit);
    form->addRow(tr("Маска (hex):"), MaskEdit);
    form->addRow(tr("Режим:"), ModeBox);
    form->addRow(tr("До события:"), ShareBox);
    form->addRow(ReasonLabel);
    QPushButton* ok = nullptr;
    QDialogButtonBox* buttons = okCancel(this, ok);
    QPushButton* off = buttons->addButton(tr("Выключить"), QDialogButtonBox::DestructiveRole);
    off->setObjectName(QStringLiteral("OffButton"));
    form->addRow(buttons);
    // Goes to OkClick rather than straight to accept, so that refused settings keep the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, &TriggerDialog::OkClick);
    connect(off, &QPushButton::clicked, this, [this] {
        // The signal goes out before the dialog closes, and closing by reject keeps the controls'
        // contents from being taken as accepted settings.
        emit switchedOff();
        reject();
    });
    // Connected once the list is filled, so filling it does not call showFields while the form is
    // half built.
    connect(KindBox, &QComboBox::currentIndexChanged, this, &TriggerDialog::showFields);
    load(TriggerSettings{});
}

void TriggerDialog::load(const TriggerSettings& settings)
{
    const TriggerCondition& c = settings.condition;
    KindBox->setCurrentIndex(int(c.kind));
    LineBox->setCurrentIndex(c.line);
    // The box holds whole milliseconds, so a fraction is dropped: 2'500'000 ns shows as 2.
    WidthBox->setValue(int(c.widthNs / 1'000'000));
    ValueEdit->setText(hex(c.value));
    MaskEdit->setText(hex(c.mask));
    ModeBox->setCurrentIndex(int(settings.mode));
    ShareBox->setValue(settings.sharePercent);
    ReasonLabel->clear();
    // Called directly because setting the index a box already has emits no signal, as with the
    // defaults loaded by the constructor.
    showFields();
}

std::optional<TriggerSettings> TriggerDialog::settings(QString& reason) const
{
    TriggerSettings s;
    s.condition.kind = Kind(KindBox->currentIndex());
    s.condition.line = LineBox->currentIndex();
    // Widened before multiplying: the longest width, 3'600'000 ms, is 3.6e12 ns and would overflow
    // an int.
    s.condition.widthNs = int64_t(WidthBox->value()) * 1'000'000;
    s.condition.value = uint8_t(ValueEdit->text().toUInt(nullptr, 16));
    s.condition.mask = uint8_t(MaskEdit->text().toUInt(nullptr, 16));
    s.mode = TriggerSettings::Mode(ModeBox->currentIndex());
    s.sharePercent = ShareBox->value();
    // Width and mask are checked only for the kinds that use them, so a leftover 0 in a disabled
    // field does not block OK.
    const bool pulse = s.condition.kind == Kind::PulseShorter || s.condition.kind == Kind::PulseLonger;
    if (pulse && s.condition.widthNs == 0) {
        reason = tr("Длительность импульса 0 мс: задайте хотя бы 1 мс.");
        return std::nullopt;
    }
    if (s.condition.kind == Kind::DataEquals && s.condition.mask == 0) {
        reason = tr("Маска 00 не выбирает ни одной линии данных: такое условие выполнялось бы всегда.");
        return std::nullopt;
    }
    return s;
}

void TriggerDialog::OkClick()
{
    QString reason;
    if (settings(reason))
        accept();
    else
        ReasonLabel->setText(reason);
}

void TriggerDialog::showFields()
{
    // Fields the kind does not use are disabled but keep their contents, so switching the kind
    // back and forth loses nothing.
    const Kind kind = Kind(KindBox->currentIndex());
    const bool byte = kind == Kind::DataEquals;
    LineBox->setEnabled(!byte);
    WidthBox->setEnabled(kind == Kind::PulseShorter || kind == Kind::PulseLonger);
    ValueEdit->setEnabled(byte);
    MaskEdit->setEnabled(byte);
}

} // namespace diagram
