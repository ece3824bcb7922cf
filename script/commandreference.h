#pragma once
// The command reference shown in Memo1 on the tab "Команды"; fixed at build time, never read back.
#include <QString>
#include <QStringList>

QStringList commandReferenceLines();
// The lines joined for a multi-line text box.
QString commandReferenceText();
