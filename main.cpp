// SPDX-License-Identifier: MIT
// The entry hands the program's description and its command line to the forms layer and
// does nothing else.
#include "program.h"

int main(int argc, char** argv) { forms::Run(TheProgram(), argc, argv); }
