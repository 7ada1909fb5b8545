#pragma once

// Resource IDs shared by the programs' resource scripts and their windows; the resource compiler
// reads this file too, so it holds macros only.

// The program icon; the lowest icon ID is the one Explorer shows for the file.
#define NORVANE_IDI_PROGRAM 1
