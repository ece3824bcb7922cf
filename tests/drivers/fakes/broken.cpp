// A driver library that lacks Inp32.
#include "drivers/inpout32.h"

void Out32(short, short) {}
