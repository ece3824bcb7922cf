/*
 * Finds a command by its word's position in kCommandWords.
 */
#include "exec/commands.h"

Command commandOf(QStringView text)
{
    for (size_t i = 0; i < kCommandWords.size(); ++i)
        if (text == kCommandWords[i])
            return Command(i);
    return Command::None;
}
