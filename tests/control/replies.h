#pragma once
// Comparing a reply with the fields a case expects of it.
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

inline QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

inline std::string text(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Every field of expected is in actual with the same value; actual may hold more.
inline ::testing::AssertionResult hasFields(const QJsonObject& actual, const QJsonObject& expected)
{
    for (auto field = expected.begin(); field != expected.end(); ++field) {
        if (actual.value(field.key()) != field.value())
            return ::testing::AssertionFailure() << "reply " << text(actual) << " lacks " << text(expected);
    }
    return ::testing::AssertionSuccess();
}
