// The status bar: mode, run status, the last file or action, and what runs on the port on its own.
#include "app/controls.h"

#include "app/statuspanel.h"
#include "app/windowtexts.h"
#include "script/scripteditor.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

namespace {

QString generatorRunsText()
{
    return WindowTexts::tr("Генератор");
}
QString monitorRunsText()
{
    return WindowTexts::tr("Мониторинг");
}

// A panel just wide enough for its text, so that the file panel keeps the rest.
void showFitted(QLabel* panel, const QString& text)
{
    panel->setText(text);
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 10);
}

} // namespace

void MainWindowControls::buildStatusBar(QMainWindow* window)
{
    QStatusBar* bar = window->statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The designed widths, widened where this desktop's font needs more for the longest text a panel shows.
    // The file panel takes what the others leave, its designed 250 pixels on the designed window, so that the
    // panels always fit side by side; a path too long for it is shortened.
    const QFontMetrics metrics(window->font());
    const auto fit = [&](const QString& text) { return metrics.horizontalAdvance(text) + 10; };
    // The activity (3) and port (4) panels are as wide as what they show.
    const std::array<int, 5> widths{std::max(150, fit(programmingModeText())),
                                    std::max(120, fit(runningText())), 0, fit(QString()), 0};
    // Tall enough for the font: descenders and underscores below the baseline stay visible.
    const int textHeight = metrics.ascent() + std::max(metrics.descent(), metrics.underlinePos() + metrics.lineWidth());
    for (int i = 0; i < int(StatusBar1.size()); ++i) {
        StatusBar1[i] = i == 2 ? new MiddleElidedPanel(bar) : new QLabel(bar);
        StatusBar1[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar1[i]->setFrameShape(QFrame::Panel);
        StatusBar1[i]->setFrameShadow(QFrame::Sunken);
        if (widths[i] > 0)
            StatusBar1[i]->setFixedWidth(widths[i]);
        else if (i == 2)
            StatusBar1[i]->setMinimumWidth(fit(newScriptText()));
        // At least the designed 19 pixels of the bar, less its margins.
        StatusBar1[i]->setMinimumHeight(std::max(14, textHeight + 2 * StatusBar1[i]->frameWidth() + 2));
        bar->addWidget(StatusBar1[i], i == 2 ? 1 : 0);
    }
    buildRowErrorPanel(bar);
}

void MainWindowControls::buildRowErrorPanel(QStatusBar* bar)
{
    RowErrorPanel = new QLabel(bar);
    RowErrorPanel->setObjectName(QStringLiteral("StatusPanel5"));
    RowErrorPanel->setFrameShape(QFrame::Panel);
    RowErrorPanel->setFrameShadow(QFrame::Sunken);
    RowErrorPanel->setMinimumHeight(StatusBar1[0]->minimumHeight());
    // Shown only while there is an error, so the file panel keeps its width otherwise; a long cell text is cut
    // at the panel's end rather than widening the window, and the tooltip has it whole.
    RowErrorPanel->setMaximumWidth(360);
    RowErrorPanel->hide();
    bar->addWidget(RowErrorPanel);
    QObject::connect(GroupBox1, &ScriptEditor::rowErrorShown, RowErrorPanel, [this](const QString& sentence) {
        RowErrorPanel->setText(sentence);
        RowErrorPanel->setToolTip(sentence);
        RowErrorPanel->setVisible(!sentence.isEmpty());
    });
}

void MainWindowControls::setStatusText(int panel, const QString& text)
{
    StatusBar1[panel]->setText(text);
    // A long path shows shortened; its tooltip has it whole.
    if (panel == 2)
        StatusBar1[panel]->setToolTip(text);
}

void MainWindowControls::showActivity(bool generatorRuns, bool monitorRuns)
{
    showFitted(StatusBar1[3], generatorRuns && monitorRuns ? generatorRunsText() + QStringLiteral(", ") + monitorRunsText()
                              : generatorRuns             ? generatorRunsText()
                              : monitorRuns               ? monitorRunsText()
                                                          : QString());
}

void MainWindowControls::showPort(const QString& text, const QString& toolTip)
{
    showFitted(StatusBar1[4], text);
    StatusBar1[4]->setToolTip(toolTip);
}
