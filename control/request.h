#pragma once
// One request line read into its command, its arguments and the id its reply repeats, and the checks of
// argument values. Nothing here touches the port: a request that fails here never reaches it.
#include "control/protocol.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace control {

struct Request {
    QJsonValue id; // undefined when the request had none
    QString cmd;
    QJsonObject args; // the whole object, cmd and id included
    Outcome failure;  // bad_json or bad_value when the line is no request at all
};

Request readRequest(const QByteArray& line);

// The argument's integer value in [min, max]; a missing argument gives fallback when there is one. Fills
// failure (bad_value, naming the argument) otherwise.
std::optional<int> intArg(const QJsonObject& args, const QString& name, int min, int max, Outcome& failure,
                          std::optional<int> fallback = std::nullopt);
// The argument's text, one of choices; a missing argument gives fallback when there is one.
std::optional<QString> choiceArg(const QJsonObject& args, const QString& name, const QStringList& choices,
                                 Outcome& failure, std::optional<QString> fallback = std::nullopt);
// A text argument that may be left out (an empty text then); a present one must be a non-empty string.
std::optional<QString> optionalTextArg(const QJsonObject& args, const QString& name, Outcome& failure);

} // namespace control
