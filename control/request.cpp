/*
 * Reads one input line into a Request and checks single argument values. Nothing is thrown for bad
 * input: readRequest fills the request's own failure, and each argument check returns an empty
 * optional exactly when it has written failure. The checks look values up in the whole request
 * object, so they can be called only after the line has been read.
 */
#include "control/request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace control {
namespace {

Failure badValue(const QString& message)
{
    return {code::kBadValue, message};
}

} // namespace

Request readRequest(const QByteArray& line)
{
    Request request;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError) {
        request.failure = Failure{code::kBadJson, QStringLiteral("the line is not JSON: %1 at byte %2")
                                                     .arg(error.errorString())
                                                     .arg(error.offset)};
        return request;
    }
    if (!document.isObject()) {
        request.failure = Failure{code::kBadJson, QStringLiteral("a request is one JSON object")};
        return request;
    }
    request.args = document.object();
    // Taken before cmd is checked, so that a request refused for its cmd still has the id its
    // reply repeats.
    request.id = request.args.value(QStringLiteral("id"));
    const QJsonValue cmd = request.args.value(QStringLiteral("cmd"));
    if (!cmd.isString() || cmd.toString().isEmpty()) {
        request.failure = badValue(QStringLiteral("a request needs \"cmd\", the command's name as a string"));
        return request;
    }
    request.cmd = cmd.toString();
    return request;
}

std::optional<int> intArg(const QJsonObject& args, const QString& name, int min, int max, Outcome& failure,
                          std::optional<int> fallback)
{
    const QJsonValue value = args.value(name);
    // Only a missing argument gets the fallback. An explicit null is a value, not undefined, and
    // is refused below.
    if (value.isUndefined() && fallback)
        return fallback;
    // A value that is no number becomes NaN, which fails both comparisons. The range is tested
    // before the conversion, so int(number) cannot overflow. With 0 to 255, 12 passes, 12.5 fails
    // because its floor is 12, and 256 is out of range.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !(number >= min && number <= max) || number != std::floor(number)) {
        failure = badValue(QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(name).arg(min).arg(max));
        return std::nullopt;
    }
    return int(number);
}

std::optional<QString> choiceArg(const QJsonObject& args, const QString& name, const QStringList& choices,
                                 Outcome& failure, std::optional<QString> fallback)
{
    const QJsonValue value = args.value(name);
    if (value.isUndefined() && fallback)
        return fallback;
    if (!value.isString() || !choices.contains(value.toString())) {
        failure = badValue(QStringLiteral("\"%1\" must be one of \"%2\"").arg(name, choices.join(QStringLiteral("\", \""))));
        return std::nullopt;
    }
    return value.toString();
}

std::optional<QString> optionalTextArg(const QJsonObject& args, const QString& name, Outcome& failure)
{
    const QJsonValue value = args.value(name);
    if (value.isUndefined())
        return QString();
    // An empty string is refused, so empty text in the result can only mean that the argument was
    // left out.
    if (!value.isString() || value.toString().isEmpty()) {
        failure = badValue(QStringLiteral("\"%1\" must be a non-empty string").arg(name));
        return std::nullopt;
    }
    return value.toString();
}

} // namespace control
