// SPDX-License-Identifier: MIT
// Whether the fonts the stored ones are mapped onto are there.
#pragma once

namespace forms {

// Once the application stands: one warning line naming every mapped family that fell
// back to another font (or to none), and the fonts it wanted; or, where the address space
// ran out at its limit, that it did.
void WarnOfMissingFonts();

}  // namespace forms
