// SPDX-License-Identifier: MIT
// The entry hands the program's description to the forms layer and does nothing else.
#include "program.h"

int main() { forms::Run(TheProgram()); }
