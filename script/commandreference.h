#pragma once
// The command reference shown in Memo1 on the tab "Команды", in the program's language; never read back.
#include <QString>
#include <QStringList>

QStringList commandReferenceLines();
// The lines joined for a multi-line text box.
QString commandReferenceText();
