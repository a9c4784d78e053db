/*
 * Hands every argument after the program name to RunHeaderTool; diagnostics go to stderr.
 */
#include "HeaderTool.h"

#include <iostream>

int main(int ArgC, char** ArgV)
{
	return RunHeaderTool(std::vector<std::string>(ArgV + 1, ArgV + ArgC), std::cerr);
}
