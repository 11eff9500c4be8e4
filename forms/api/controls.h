// SPDX-License-Identifier: MIT
// Every kind of control a window can hold, each with the properties the program uses,
// read and set under their own names: Left() reads, Left(v) sets.
#pragma once

#include "command_button.h"
#include "frame.h"
#include "image.h"
#include "label.h"
#include "line_control.h"
#include "timer.h"
