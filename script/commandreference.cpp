#include "script/commandreference.h"

namespace {

// Rule lines between the commands; they are 79 or 80 hyphens long, as the text always had them.
const QString kRule79(79, u'-');
const QString kRule80(80, u'-');

} // namespace

QStringList commandReferenceLines()
{
    return {
        QStringLiteral("SET_DATA - установить данные на шине:"),
        QStringLiteral("Пар.1 - значение в десятичном формате"),
        kRule79,
        QStringLiteral("SEND_DATA - установить и отправить данные:"),
        QStringLiteral("Пар.1 - значение в десятичной форме "),
        QStringLiteral("Пар.2 - начальное состояние управляющих сигналов"),
        QStringLiteral("Пар.3 - конечное состояние управляющих сигналов"),
        kRule80,
        QStringLiteral("TRIGGER - постоянно генерировать данные:"),
        QStringLiteral("Пар.1 - время в мс для 1"),
        QStringLiteral("Пар.2 - время в мс для 0"),
        QStringLiteral("Пар.3 - значение в десятичной форме"),
        QStringLiteral("Пар.4 - значение в десятичной форме"),
        kRule79,
        QStringLiteral("SET_CNTRL - установить состояние шины управление:"),
        QStringLiteral("Пар.1 - значение в десятичной форме"),
        kRule79,
        QStringLiteral("GET_STAT - получить состояние входов:"),
        QStringLiteral("Пар.1 - содержит состояние входов"),
        kRule79,
        QStringLiteral("MONITOR - постоянно опрашивать входа по маске:"),
        QStringLiteral("Пар.1 - содержит состояние входов"),
        QStringLiteral("Пар.2 - время через которое производится мониторинг"),
        QStringLiteral("Пар.3 - маска: определяет какие входы будут отслеживаться"),
        QStringLiteral("Пар.4 - определяет действие при совпадении состояния входов с маской"),
        kRule80,
        QStringLiteral("WAIT - задержка выполнения программы:"),
        QStringLiteral("Пар.1 - время задержки в мс"),
        kRule80,
        QStringLiteral("GOTO - безусловный переход:"),
        QStringLiteral("Пар.1 - номер строки на которую происходит переход"),
        kRule80,
        QStringLiteral("IF - условный переход:"),
        QStringLiteral("Пар.1 - состояние входов"),
        QStringLiteral("Пар.2 - условие"),
        kRule80,
        QStringLiteral("DO ... NEXT - цикл:"),
        QStringLiteral("Пар.1 - количество циклов")
    };
}

QString commandReferenceText()
{
    return commandReferenceLines().join(u'\n');
}
