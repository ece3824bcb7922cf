#include "app/commandline.h"

#include <QFileInfo>

CommandLine readCommandLine(const QStringList& arguments)
{
    if (arguments.size() > 2)
        return {false, {}};
    if (arguments.size() < 2)
        return {};
    return {true, QFileInfo(arguments[1]).absoluteFilePath()};
}
