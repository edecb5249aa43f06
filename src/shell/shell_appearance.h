#pragma once

namespace quillo {

// Everything that makes the windows look the same on every desktop, set once
// on the application after it is made: the style (no icons on dialog
// buttons), the font, Qt's Chinese texts and the Chinese interface locale with
// locale-free numbers. The program, the screenshots and the windows' tests
// all start with it.
void ApplyShellAppearance();

}  // namespace quillo
