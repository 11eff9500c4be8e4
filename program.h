// SPDX-License-Identifier: MIT
// The program's description: its name, version, icon and windows, the start-up one first.
#pragma once

#include "program_run.h"

const forms::ProgramDescription& TheProgram();
