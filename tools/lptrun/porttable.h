#pragma once
// lptrun --ports: the driver library's port list as a table for people and scripts.
#include <string>

// lines: LibraryPorts' answer ("KIND\tDEVICE\tBASE or CHIP\tSTATE[\tFIX]", a line each). One row a port under a
// header whose first two columns are named after the settings they are values of (KELVO_LPT_PORT and
// KELVO_LPT_DEVICE), columns padded to their widest entry. A port that cannot be had has its reason as its state
// and its fix on the next line, indented, so that every row still starts with its kind.
std::string portTable(const std::string& lines);
