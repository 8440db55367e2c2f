/*
 * Hands the command line and the city intro's main to RunProgram.
 */
#include "city_intro.h"

int main(int argc, char** argv) { return RunProgram(argc, argv, CityIntroMain); }
