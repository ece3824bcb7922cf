#pragma once
// What the window knows of its help viewer: where the help file is, and the viewer it started last.
#include "platform/processes.h"

#include <QString>

#include <cstdint>
#include <string>

struct HelpViewerState {
    std::string exeDirectory; // the program's folder, with one trailing separator
    std::string helpFile;     // the help file in the program's language, in that folder
    std::string commandLine;  // the viewer's arguments: one space, then the help file's path
    platform::ProcessInformation process; // processId 0: none started, or it was ended
    uint32_t exitCode = 0;
};

// The help file beside the program at executablePath, in the language installed now.
void placeHelpFile(HelpViewerState& helpViewer, const QString& executablePath);
// Starts the viewer on the help file, at one of its pages when page names one; a platform without it is told.
void startHelpViewer(HelpViewerState& helpViewer, platform::Processes& processes, const QString& page = {});
// Ends the viewer started last, if it still runs.
void closeHelpViewer(HelpViewerState& helpViewer, platform::Processes& processes);
