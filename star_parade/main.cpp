/*
 * Starts the star parade by passing StarParadeMain to RunProgram.
 */
#include "star_parade.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, StarParadeMain); }
