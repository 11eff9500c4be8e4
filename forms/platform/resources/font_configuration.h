// SPDX-License-Identifier: MIT
// Fontconfig set up for the fonts the program draws with, instead of for every font on
// the system.
#pragma once

namespace forms {

// Before anything asks fontconfig: gives it a configuration of the program's own that
// knows only the folders of the fonts the stored ones are mapped onto (fonts.h), the
// user's own font folders, and the rules that change how those fonts are chosen and drawn:
// the system's choices of hinting, antialiasing and subpixel order, the rules for those
// families and for the generic families, and the user's and the site's own
// configuration, as the system's configuration includes them. What fontconfig matches and
// draws is the same as with the system's; reading it takes a fraction of the time (66
// files and 21 caches for 143 fonts, against 17 and 2 for 38 here). Where the user chose a
// configuration (FONTCONFIG_FILE, FONTCONFIG_PATH, FONTCONFIG_SYSROOT), or where a mapped
// font is not in those folders, fontconfig is left to read the system's as ever. True when
// the program's own is in use.
bool UseProgramFontConfiguration();

}  // namespace forms

typedef struct _FcConfig FcConfig;  // as fontconfig.h has it

namespace forms {

// The program's own configuration, read with its fonts, for the caller to own (or to
// make fontconfig's current); null where fontconfig is to read the system's, as above.
FcConfig* MakeProgramFontConfiguration();

}  // namespace forms
