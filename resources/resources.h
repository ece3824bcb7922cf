#pragma once
// The program's pictures live in a static library, whose compiled-in resources the linker drops unless
// something refers to them: call this once in main(), after the application object exists.
void initResources();
