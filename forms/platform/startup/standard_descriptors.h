// SPDX-License-Identifier: MIT
// Standard input, output and error open before the process opens anything else. Where one
// of them is closed (a shell's 2>&-, a service started without them), the next file or
// socket the process opens takes its number: the connection to the X server would be
// descriptor 2, and the next line printed would go into the X protocol stream.
#pragma once

namespace forms {

// Opens each closed one of descriptors 0, 1 and 2 on /dev/null (0 for reading, 1 and 2
// for writing). The first thing the process does.
void OpenStandardDescriptors();

}  // namespace forms
