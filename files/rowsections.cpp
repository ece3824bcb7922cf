/*
 * Tells which section names belong to the save and finds those a file repeats. Names go one by one
 * through see, which marks small numbers in a bit table, sets larger ones aside and counts image
 * sections. At the end takeNames sorts the numbers set aside, so that equal ones stand side by
 * side, and moves the result out.
 */
#include "files/rowsections.h"

#include "platform/inifile.h"

#include <algorithm>

namespace files {

std::optional<uint64_t> rowNumberOf(QByteArrayView name)
{
    if (name.isEmpty() || name.front() < '1' || name.front() > '9')
        return std::nullopt;
    if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Eighteen nines still fit in 64 bits, so the loop below cannot overflow.
    if (name.size() > 18)
        return kHugeRowNumber;
    uint64_t number = 0;
    for (const char digit : name)
        number = number * 10 + uint64_t(digit - '0');
    return number;
}

bool isImageSectionName(QByteArrayView name)
{
    return platform::sameProfileName(name, kImageSection);
}

void RepeatedSections::note(const QString& name)
{
    // A name that stands three times is still listed once.
    if (names_.contains(name))
        return;
    if (names_.size() < kNamed)
        names_.append(name);
    else
        more_ = true;
}

void RepeatedSections::see(QByteArrayView name)
{
    if (const std::optional<uint64_t> number = rowNumberOf(name)) {
        if (*number == kHugeRowNumber)
            return; // the save erases such a section whatever the script
        // With a bound of 3, the numbers 1 to 3 have a bit and 7 goes to the list.
        if (*number >= seenNumbers_.size()) {
            largeNumbers_.push_back(*number);
        } else if (seenNumbers_[size_t(*number)]) {
            note(QString::number(*number));
        } else {
            seenNumbers_[size_t(*number)] = true;
        }
    } else if (isImageSectionName(name) && ++imageSections_ == 2) {
        note(kImageSection);
    }
}

QStringList RepeatedSections::takeNames(bool& more)
{
    std::sort(largeNumbers_.begin(), largeNumbers_.end());
    for (size_t i = 1; i < largeNumbers_.size(); ++i)
        if (largeNumbers_[i] == largeNumbers_[i - 1])
            note(QString::number(largeNumbers_[i]));
    more = more_;
    return std::move(names_);
}

} // namespace files
