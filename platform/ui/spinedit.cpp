#include "platform/ui/spinedit.h"

#include "platform/convert.h"

#include <QLineEdit>
#include <algorithm>

namespace {

// Enough for every 32-bit value; longer input would only ever go to the upper bound.
constexpr int kMaxDigits = 10;

bool allDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

SpinEdit::SpinEdit(const QString& name, int minimum, int maximum, QWidget* parent) : QSpinBox(parent)
{
    setObjectName(name);
    setRange(minimum, maximum);
    setSingleStep(1);
    setValue(minimum);
    // Text that fixup cannot mend (an empty box) becomes the lowest value.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return QValidator::Intermediate;
    if (!allDigits(input) || input.size() > kMaxDigits)
        return QValidator::Invalid;
    const std::optional<int32_t> number = platform::tryStrToInt(input);
    return number && *number >= minimum() && *number <= maximum() ? QValidator::Acceptable
                                                                  : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const
{
    if (input.isEmpty() || !allDigits(input))
        return;
    const std::optional<int32_t> number = platform::tryStrToInt(input);
    input = textFromValue(number ? std::clamp<int>(*number, minimum(), maximum()) : maximum());
}

int SpinEdit::readValue()
{
    QString text = cleanText();
    fixup(text);
    const std::optional<int32_t> number = platform::tryStrToInt(text);
    const int value = number ? *number : minimum();
    setValue(value);
    // setValue leaves the text alone when the value did not change.
    lineEdit()->setText(textFromValue(value));
    return value;
}
