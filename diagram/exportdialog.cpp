/*
 * Lets the user pick a range, a format and a time step, and shows what the choice will hold. The
 * format decides which steps TickBox offers, so showTicks refills it and then calls showInfo,
 * which reads everything back through choice(). Box indexes are cast to ExportChoice's Format or
 * used to index ranges_, so the items must stay in the order of the Range and Format enums. load
 * supplies the ranges, and until it has run the dialog keeps OK disabled.
 */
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

// The VCD's timescales and the session's sample periods, in ns.
constexpr std::array<int64_t, 3> kTimescales{1, 1000, 1'000'000};
// From slow to fast: 1,000,000 ns is 1 kHz and 10 ns is 100 MHz.
constexpr std::array<int64_t, 6> kSamplePeriods{1'000'000, 100'000, 10'000, 1000, 100, 10};

QString megabytes(double bytes)
{
    // Decimal units: 2.5e9 gives 2.5 ГБ, 12.3e6 gives 12 МБ and 3e6 gives 3.0 МБ.
    return bytes >= 1e9 ? ExportDialog::tr("%1 ГБ").arg(bytes / 1e9, 0, 'f', 1)
                        : ExportDialog::tr("%1 МБ").arg(bytes / 1e6, 0, 'f', bytes >= 1e7 ? 0 : 1);
}

} // namespace

ExportDialog::ExportDialog(const PortRecorder& recording, QWidget* parent) : QDialog(parent), recording_(recording)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Экспорт"));
    auto* form = new QFormLayout(this);
    RangeBox = new QComboBox(this);
    RangeBox->setObjectName(QStringLiteral("RangeBox"));
    RangeBox->addItems({tr("Вся запись"), partText(kBetweenMarkers), partText(kVisiblePart)});
    FormatBox = new QComboBox(this);
    FormatBox->setObjectName(QStringLiteral("FormatBox"));
    FormatBox->addItems({tr("VCD (*.vcd)"), tr("Сеанс sigrok (*.sr)"), tr("CSV (*.csv)")});
    TickBox = new QComboBox(this);
    TickBox->setObjectName(QStringLiteral("TickBox"));
    InfoLabel = new QLabel(this);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    InfoLabel->setWordWrap(true);
    form->addRow(partText(kRangeLabel), RangeBox);
    form->addRow(tr("Формат:"), FormatBox);
    form->addRow(tr("Шаг времени:"), TickBox);
    form->addRow(InfoLabel);
    // okCancel sets OkButton through its reference, so the connect below must follow it.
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
        enableItem(RangeBox, i, ranges[size_t(i)].has_value(), partText(kMarkersFirst));
    // A chosen range that is now missing gives way to the whole recording.
    if (!ranges_[size_t(RangeBox->currentIndex())])
        RangeBox->setCurrentIndex(int(ExportChoice::Range::Whole));
    enableItem(FormatBox, int(Format::Sigrok), sigrok,
               tr("Нужна программа sigrok-cli (пакет %1)").arg(QString::fromLatin1(sigrok::kPackage)));
    if (!sigrok && FormatBox->currentIndex() == int(Format::Sigrok))
        FormatBox->setCurrentIndex(int(Format::Vcd));
    // Called outright because the ranges may have changed while no index did, and then no signal
    // fires.
    showInfo();
}

ExportChoice ExportDialog::choice() const
{
    const auto& range = ranges_[size_t(RangeBox->currentIndex())];
    // A missing range becomes 0 to 0, whose zero length makes showInfo disable OK.
    return {range.value_or(files::ExportRange{0, 0}), Format(FormatBox->currentIndex()),
            TickBox->currentData().toLongLong()};
}

void ExportDialog::showTicks()
{
    const Format format = Format(FormatBox->currentIndex());
    // clear and the first addItem move the current index; unblocked, showInfo would run while the
    // box has no step and could divide by a tickNs of 0.
    const QSignalBlocker blocker(TickBox);
    TickBox->clear();
    TickBox->setEnabled(format != Format::Csv);
    if (format == Format::Sigrok)
        for (int64_t period : kSamplePeriods)
            TickBox->addItem(formatRate(kNsPerSecond / period), qlonglong(period));
    else
        for (int64_t scale : kTimescales)
            TickBox->addItem(formatTime(scale), qlonglong(scale));
    // Both positions hold 1000 ns in their tables, so they must move with any reordering there.
    TickBox->setCurrentIndex(format == Format::Sigrok ? 3 : 1); // 1 MHz, 1 µs
    showInfo();
}

// An event exactly at toNs counts and one exactly at fromNs does not, since lowerBound(t + 1)
// steps past a moment at t.
void ExportDialog::showInfo()
{
    const ExportChoice chosen = choice();
    const int64_t length = chosen.range.toNs - chosen.range.fromNs;
    const uint64_t changes = files::changesIn(recording_, chosen.range);
    // Empty: no time, or no line known anywhere in it.
    const bool empty = length <= 0 || recording_.lowerBound(chosen.range.toNs + 1) == recording_.first();
    OkButton->setEnabled(!empty);
    OkButton->setToolTip(empty ? tr("В выбранной части ничего не записано") : QString());
    // Events: the moments recorded in the range (status reads that changed nothing included).
    const uint64_t events = recording_.lowerBound(chosen.range.toNs + 1) - recording_.lowerBound(chosen.range.fromNs + 1);
    QString text = tr("Событий: %1 (изменений линий: %2), длительность: %3.")
                       .arg(events)
                       .arg(changes)
                       .arg(formatTime(std::max<int64_t>(length, 0)));
    if (chosen.format != Format::Csv) {
        // Samples times bytes: one second at 1000 ns a tick is 1,000,000 samples, or 3,000,000
        // bytes, shown as 3.0 МБ. At that tick the warning starts beyond about 333 seconds.
        const double bytes = double(length) / double(chosen.tickNs) * kBytesPerSample;
        text = tr("%1 Просмотрщику, который разворачивает файл в отсчёты, понадобится около %2.").arg(text, megabytes(bytes));
        if (bytes > kWarnBytes)
            text = tr("%1\nВнимание: больше 1 ГБ — выберите более крупный шаг или меньшую часть записи.").arg(text);
    }
    InfoLabel->setText(text);
}

} // namespace diagram
