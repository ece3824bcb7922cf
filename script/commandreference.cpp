/*
 * Supplies the help text on the script commands, as a list of lines or as one string. The list is
 * built anew on each call, with the prose going through Qt's translation lookup and the hyphen
 * rules inserted as they are. The joined form is made from the list, so the two cannot differ.
 */
#include "script/commandreference.h"

#include <QCoreApplication>

namespace {

// The context of the reference's texts.
class Reference {
    // The lookup context is this literal name, although the class itself sits in an unnamed
    // namespace; the translation files must use the same name.
    Q_DECLARE_TR_FUNCTIONS(script::CommandReference)
};

// Rule lines between the commands; they are 79 or 80 hyphens long, as the text always had them.
const QString kRule79(79, u'-');
const QString kRule80(80, u'-');

} // namespace

QStringList commandReferenceLines()
{
    // The Russian source text is the lookup key, so changing even a trailing blank, as in
    // SEND_DATA's first parameter, loses the translation of that line. Translation happens during
    // the call: a caller that keeps the result must ask again after a language change.
    return {
        Reference::tr("SET_DATA - установить данные на шине:"),
        Reference::tr("Пар.1 - значение в десятичном формате"),
        kRule79,
        Reference::tr("SEND_DATA - установить и отправить данные:"),
        Reference::tr("Пар.1 - значение в десятичной форме "),
        Reference::tr("Пар.2 - начальное состояние управляющих сигналов"),
        Reference::tr("Пар.3 - конечное состояние управляющих сигналов"),
        kRule80,
        Reference::tr("TRIGGER - постоянно генерировать данные:"),
        Reference::tr("Пар.1 - время в мс для 1"),
        Reference::tr("Пар.2 - время в мс для 0"),
        Reference::tr("Пар.3 - значение в десятичной форме"),
        Reference::tr("Пар.4 - значение в десятичной форме"),
        kRule79,
        Reference::tr("SET_CNTRL - установить состояние шины управление:"),
        Reference::tr("Пар.1 - значение в десятичной форме"),
        kRule79,
        Reference::tr("GET_STAT - получить состояние входов:"),
        Reference::tr("Пар.1 - содержит состояние входов"),
        kRule79,
        Reference::tr("MONITOR - постоянно опрашивать входа по маске:"),
        Reference::tr("Пар.1 - содержит состояние входов"),
        Reference::tr("Пар.2 - время через которое производится мониторинг"),
        Reference::tr("Пар.3 - маска: определяет какие входы будут отслеживаться"),
        Reference::tr("Пар.4 - определяет действие при совпадении состояния входов с маской"),
        kRule80,
        Reference::tr("WAIT - задержка выполнения программы:"),
        Reference::tr("Пар.1 - время задержки в мс"),
        kRule80,
        Reference::tr("GOTO - безусловный переход:"),
        Reference::tr("Пар.1 - номер строки на которую происходит переход"),
        kRule80,
        Reference::tr("IF - условный переход:"),
        Reference::tr("Пар.1 - состояние входов"),
        Reference::tr("Пар.2 - условие"),
        kRule80,
        Reference::tr("DO ... NEXT - цикл:"),
        Reference::tr("Пар.1 - количество циклов")
    };
}

QString commandReferenceText()
{
    // The separator stands between lines only, so the text ends without a line break.
    return commandReferenceLines().join(u'\n');
}
