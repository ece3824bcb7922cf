#pragma once
// The script as a document: New, Open and Save, the circuit picture stored with it, and the unsaved work, which
// the title shows and which is asked about before New, Open or the end of the program would drop it.
#include "files/diskfile.h"
#include "port/state.h"

#include <QObject>
#include <QString>

class MainWindowControls;
class QCloseEvent;
class QMainWindow;
class RunControls;

class ScriptDocument final : public QObject {
    Q_OBJECT
public:
    ScriptDocument(QMainWindow& window, MainWindowControls& controls, MainState& state, RunControls& modes);

    void newScript();
    // Open and Save through their file dialogs.
    void open();
    void save();
    // Opens the script file at path (a full path), as Open does once its dialog is confirmed; also the
    // program's command line. A file that is no script raises the error naming it, and nothing changes.
    void openScript(const QString& path);

    // The circuit picture: loadPicture shows the file's picture, showPicture also remembers its path.
    void loadPicture(const QString& path);
    void showPicture(const QString& path);
    void choosePicture();
    void clearPicture();
    // The path of the shown picture, stored with the script; the picture dialog starts with it.
    QString picturePath;

    // Changes since the script was created, opened or saved, which New and Open would ask about.
    bool changed() const;

    // "Выход": ends the program once the unsaved work is settled.
    void exit();
    // The window closes only once the unsaved work is settled.
    void close(QCloseEvent* event);

private:
    // Saves through the save dialog; false when the dialog is cancelled, the file's error when writing fails.
    bool saveScript();
    // The picture changed; table changes are the editor's history.
    void markChanged();
    void startUnchanged(const QString& scriptFile, const files::DiskStamp& stamp = {});
    void showTitle();
    // Asks to save unsaved work. False means: keep everything, do not go on.
    bool settleUnsavedWork();
    // Saving over the script's own file that another program changed since: true when the user says go on.
    bool mayOverwrite(const QString& target) const;

    QMainWindow& window_;
    MainWindowControls& controls_;
    MainState& state_;
    RunControls& modes_;
    // The names the script file dialogs start with: each its own last choice.
    QString openDialogName_;
    QString saveDialogName_;
    // The script file last opened or saved, empty after "Создать", and how the disk showed it then.
    QString scriptFile_;
    files::DiskStamp scriptFileStamp_;
    // The picture changed since then; an undo does not take that back.
    bool pictureChanged_ = false;
    // The user has answered for the unsaved work, and the window may close without asking again.
    bool closeSettled_ = false;
};
