/*
 * Hands StarsAndHeartsMain to RunProgram and returns RunProgram's result.
 */
#include "stars_and_hearts.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, StarsAndHeartsMain); }
