/*
 * Starts the plasma title by passing PlasmaTitleMain to RunProgram.
 */
#include "plasma_title.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, PlasmaTitleMain); }
