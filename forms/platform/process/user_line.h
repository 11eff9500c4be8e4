// SPDX-License-Identifier: MIT
// Every line the program prints starts with its name.
#pragma once

#include <QString>
#include <string>

namespace forms {

// Set once, before anything is told; messages come from any thread and at any moment of
// the process, so the name belongs to the process rather than to a program's state.
void SetProgramName(const std::string& name);
const std::string& ProgramName();

// One line on standard error, after the program's name.
void TellUser(const QString& text);

}  // namespace forms
