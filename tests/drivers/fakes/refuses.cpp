// A driver library with both entries that refuses to attach, as a DLL whose entry point returns false.
#include "drivers/inpout32.h"

void Out32(short, short) {}

short Inp32(short)
{
    return 0;
}

int LibraryAttach(void)
{
    return 0;
}
