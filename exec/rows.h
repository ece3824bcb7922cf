#pragma once
// The script table as the interpreter, the file writer and the runner see it: text cells by position.
#include <QString>

enum class Cell { Number, Command, Par1, Par2, Par3, Par4, Comment };

// The command that ends a run, and the IF and MONITOR action of that name.
inline const QString kStopWord = QStringLiteral("STOP");

// The six cells a row stores; its number is its position.
struct ScriptRow {
    QString command;
    QString par1;
    QString par2;
    QString par3;
    QString par4;
    QString comment;

    bool operator==(const ScriptRow&) const = default;
};

class ScriptRows {
public:
    virtual ~ScriptRows() = default;
    virtual int rowCount() const = 0;
    // row counts from 0.
    virtual QString cell(int row, Cell which) const = 0;
};
