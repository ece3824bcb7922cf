#include "diagram/exportdialog.h"

#include "diagram/dialogparts.h"
#include "diagram/sigrok.h"
#include "diagram/timeformat.h"
#include "port/portrecorder.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace diagram {

namespace {

using Format = ExportChoice::Format;

// A sample-based viewer keeps the seventeen lines in three bytes a sample.
constexpr double kBytesPerSample = 3;

struct TickChoice {
    const char* text;
    int64_t ns;
};
constexpr std::array<TickChoice, 3> kTimescales{{{"1 нс", 1}, {"1 мкс", 1000}, {"1 мс", 1'000'000}}};
constexpr std::array<TickChoice, 6> kSampleRates{{{"1 кГц", 1'000'000}, {"10 кГц", 100'000}, {"100 кГц", 10'000},
                                            {"1 МГц", 1000}, {"10 МГц", 100}, {"100 МГц", 10}}};

QString megabytes(double bytes)
{
    return bytes >= 1e9 ? QStringLiteral("%1 ГБ").arg(bytes / 1e9, 0, 'f', 1)
                        : QStringLiteral("%1 МБ").arg(bytes / 1e6, 0, 'f', bytes >= 1e7 ? 0 : 1);
}

} // namespace

ExportDialog::ExportDialog(const PortRecorder& recording, QWidget* parent) : QDialog(parent), recording_(recording)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Экспорт"));
    auto* form = new QFormLayout(this);
    RangeBox = new QComboBox(this);
    RangeBox->setObjectName(QStringLiteral("RangeBox"));
    RangeBox->addItems({QStringLiteral("Вся запись"), QStringLiteral("Между метками A и B"), QStringLiteral("Видимая часть")});
    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    FormatBox->addItems({QStringLiteral("VCD (*.vcd)"), QStringLiteral("Сеанс sigrok (*.sr)"), QStringLiteral("CSV (*.csv)")});
    TickBox = new QComboBox(this);
    TickBox->setObjectName(QStringLiteral("TickBox"));
    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setWordWrap(true);
    form->addRow(QStringLiteral("Что:"), RangeBox);
    form->addRow(QStringLiteral("Формат:"), FormatBox);
    form->addRow(QStringLiteral("Шаг времени:"), TickBox);
    form->addRow(InfoLabel);
    form->addRow(okCancel(this, OkButton));
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(RangeBox, &QComboBox::currentIndexChanged, this, &ExportDialog::showInfo);
    connect(FormatBox, &QComboBox::currentIndexChanged, this, &ExportDialog::showTicks);
    connect(TickBox, &QComboBox::currentIndexChanged, this, &ExportDialog::showInfo);
    showTicks();
}

void ExportDialog::load(const std::array<std::optional<files::ExportRange>, 3>& ranges, bool sigrok)
{
    ranges_ = ranges;
    for (int i = 0; i < int(ranges.size()); ++i)
        enableItem(RangeBox, i, ranges[size_t(i)].has_value(), QStringLiteral("Сначала поставьте метки A и B"));
    if (!ranges_[size_t(RangeBox->currentIndex())])
        RangeBox->setCurrentIndex(int(ExportChoice::Range::Whole));
    enableItem(FormatBox, int(Format::Sigrok), sigrok,
               QStringLiteral("Нужна программа sigrok-cli (пакет %1)").arg(QString::fromLatin1(sigrok::kPackage)));
    if (!sigrok && FormatBox->currentIndex() == int(Format::Sigrok))
        FormatBox->setCurrentIndex(int(Format::Vcd));
    showInfo();
}

ExportChoice ExportDialog::choice() const
{
    const auto& range = ranges_[size_t(RangeBox->currentIndex())];
    return {range.value_or(files::ExportRange{0, 0}), Format(FormatBox->currentIndex()),
            TickBox->currentData().toLongLong()};
}

void ExportDialog::showTicks()
{
    const Format format = Format(FormatBox->currentIndex());
    const QSignalBlocker blocker(TickBox);
    TickBox->clear();
    TickBox->setEnabled(format != Format::Csv);
    if (format == Format::Sigrok)
        for (const TickChoice& rate : kSampleRates)
            TickBox->addItem(QString::fromUtf8(rate.text), qlonglong(rate.ns));
    else
        for (const TickChoice& scale : kTimescales)
            TickBox->addItem(QString::fromUtf8(scale.text), qlonglong(scale.ns));
    TickBox->setCurrentIndex(format == Format::Sigrok ? 3 : 1); // 1 MHz, 1 µs
    showInfo();
}

void ExportDialog::showInfo()
{
    const ExportChoice chosen = choice();
    const int64_t length = chosen.range.toNs - chosen.range.fromNs;
    const uint64_t changes = files::changesIn(recording_, chosen.range);
    // Empty: no time, or no line known anywhere in it.
    const bool empty = length <= 0 || recording_.lowerBound(chosen.range.toNs + 1) == recording_.first();
    OkButton->setEnabled(!empty);
    OkButton->setToolTip(empty ? QStringLiteral("В выбранной части ничего не записано") : QString());
    // Events: the moments recorded in the range (status reads that changed nothing included).
    const uint64_t events = recording_.lowerBound(chosen.range.toNs + 1) - recording_.lowerBound(chosen.range.fromNs + 1);
    QString text = QStringLiteral("Событий: %1 (изменений линий: %2), длительность: %3.")
                       .arg(events)
                       .arg(changes)
                       .arg(formatTime(std::max<int64_t>(length, 0)));
    if (chosen.format != Format::Csv) {
        const double bytes = double(length) / double(chosen.tickNs) * kBytesPerSample;
        text += QStringLiteral(" Просмотрщику, который разворачивает файл в отсчёты, понадобится около %1.").arg(megabytes(bytes));
        if (bytes > kWarnBytes)
            text += QStringLiteral("\nВнимание: больше 1 ГБ — выберите более крупный шаг или меньшую часть записи.");
    }
    InfoLabel->setText(text);
}

} // namespace diagram
