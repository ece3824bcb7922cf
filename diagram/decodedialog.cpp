/*
 * Builds the decoding form once, adapts it to the chosen decoder, and turns its fields into a
 * DecodeRequest. Positions carry meaning: the decoder box follows the order of decoders(), each
 * channel box the order of the decoder's channels, and the range box the order of ranges_. load
 * must supply the ranges before the dialog is used, since without them request gives an empty
 * range.
 */
#include "diagram/decodedialog.h"

#include "diagram/dialogparts.h"
#include "port/portlines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace diagram {

DecodeDialog::DecodeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DecodeDialog"));
    setWindowTitle(tr("Декодировать"));
    auto* form = new QFormLayout(this);
    DecoderBox = new QComboBox(this);
    DecoderBox->setObjectName(QStringLiteral("DecoderBox"));
    for (const Decoder& decoder : decoders())
        DecoderBox->addItem(QString::fromLatin1(decoder.id));
    form->addRow(tr("Декодер:"), DecoderBox);
    // Rows for the largest decoder are made up front, and showChannels hides those not needed. The
    // parallel decoder uses all 9 (clk and d0 to d7), so a longer channel list needs a larger
    // kMostChannels.
    for (int i = 0; i < kMostChannels; ++i) {
        ChannelBoxes[size_t(i)] = new QComboBox(this);
        ChannelBoxes[size_t(i)]->setObjectName(QStringLiteral("ChannelBox%1").arg(i));
        ChannelBoxes[size_t(i)]->addItem(QStringLiteral("—"), -1);
        for (int line = 0; line < portlines::kCount; ++line)
            ChannelBoxes[size_t(i)]->addItem(QString::fromLatin1(portlines::kLines[size_t(line)].name), line);
        channelLabels_[size_t(i)] = new QLabel(this);
        form->addRow(channelLabels_[size_t(i)], ChannelBoxes[size_t(i)]);
    }
    BaudBox = new QSpinBox(this);
    BaudBox->setObjectName(QStringLiteral("BaudBox"));
    BaudBox->setRange(1, 10'000'000);
    BaudBox->setValue(9600);
    BaudBox->setSuffix(tr(" бод"));
    form->addRow(tr("Скорость:"), BaudBox);
    RangeBox = new QComboBox(this);
    RangeBox->setObjectName(QStringLiteral("RangeBox"));
    RangeBox->addItems({partText(kVisiblePart), partText(kBetweenMarkers)});
    form->addRow(partText(kRangeLabel), RangeBox);
    ReasonLabel = reasonLabel(this);
    form->addRow(ReasonLabel);
    QPushButton* ok = nullptr;
    form->addRow(okCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, &DecodeDialog::OkClick);
    connect(DecoderBox, &QComboBox::currentIndexChanged, this, &DecodeDialog::showChannels);
    // The first decoder was selected before the signal was connected, so the rows are set up by
    // hand once.
    showChannels();
}

void DecodeDialog::load(const files::ExportRange& visible, const std::optional<files::ExportRange>& betweenMarkers)
{
    ranges_ = {visible, betweenMarkers};
    enableItem(RangeBox, 1, betweenMarkers.has_value(), partText(kMarkersFirst));
    // The markers entry may still be selected from an earlier load, and without markers it has no
    // range behind it.
    if (!betweenMarkers)
        RangeBox->setCurrentIndex(0);
    ReasonLabel->clear();
}

DecodeRequest DecodeDialog::request() const
{
    DecodeRequest request;
    request.decoder = DecoderBox->currentIndex();
    // Reads only the boxes of the current decoder. Hidden ones keep earlier choices: after
    // parallel, i2c takes boxes 0 and 1 and ignores a line still set in box 5.
    for (size_t i = 0; i < decoders()[size_t(request.decoder)].channels.size(); ++i)
        request.lines.push_back(ChannelBoxes[i]->currentData().toInt());
    request.baudRate = BaudBox->value();
    // A missing range becomes 0 to 0, which refusal rejects as empty.
    request.range = ranges_[size_t(RangeBox->currentIndex())].value_or(files::ExportRange{0, 0});
    return request;
}

void DecodeDialog::OkClick()
{
    if (const auto reason = refusal(request()))
        ReasonLabel->setText(*reason);
    else
        accept();
}

void DecodeDialog::showChannels()
{
    const Decoder& decoder = decoders()[size_t(DecoderBox->currentIndex())];
    for (size_t i = 0; i < size_t(kMostChannels); ++i) {
        const bool used = i < decoder.channels.size();
        // For i2c, boxes 0 and 1 show and 2 to 8 hide. Selections stay, so a line chosen for one
        // decoder's first channel carries over to the next decoder's.
        ChannelBoxes[i]->setVisible(used);
        channelLabels_[i]->setVisible(used);
        if (used)
            channelLabels_[i]->setText(QStringLiteral("%1%2:").arg(QString::fromLatin1(decoder.channels[i].id),
                                                                  decoder.channels[i].required ? QStringLiteral(" *") : QString()));
    }
    BaudBox->setEnabled(QLatin1String(decoder.id) == QLatin1String("uart"));
}

} // namespace diagram
