#include "resources/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a global function, so this must stay outside any namespace.
void initResources()
{
    Q_INIT_RESOURCE(resources);
}
