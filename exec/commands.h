#pragma once
// The command words of a script and the other words its rows are made of, each named once.
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

enum class Command : uint8_t { SetData, SendData, SetCntrl, Trigger, GetStat, Monitor, Wait, Goto, If, Do, Next, Stop, None };

// In Command order; None has no word.
inline const std::array<QString, 12> kCommandWords{
    QStringLiteral("SET_DATA"), QStringLiteral("SEND_DATA"), QStringLiteral("SET_CNTRL"), QStringLiteral("TRIGGER"),
    QStringLiteral("GET_STAT"), QStringLiteral("MONITOR"),   QStringLiteral("WAIT"),      QStringLiteral("GOTO"),
    QStringLiteral("IF"),       QStringLiteral("DO"),        QStringLiteral("NEXT"),      QStringLiteral("STOP"),
};

// The command that ends a run, and the IF and MONITOR action of that name.
inline const QString& kStopWord = kCommandWords[size_t(Command::Stop)];
// The IF comparisons: every masked line active, or not.
inline const QString kEqualWord = QStringLiteral("=");
inline const QString kNotEqualWord = QStringLiteral("!=");
// Par1 of the rows that read the inputs.
inline const QString kResultWord = QStringLiteral("Result");

inline const QString& commandWord(Command command)
{
    return kCommandWords[size_t(command)];
}

// Whole words, case and spaces included: "stop" or "SET_DATA " are rows that do nothing (None).
Command commandOf(QStringView text);
