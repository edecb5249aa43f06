#pragma once

#include <QFont>
#include <QStringList>

namespace quillo {

// The windows' font: SimSun with a 12-pixel character height, falling back to
// the CJK fonts a Linux desktop has, so that Chinese text never shows as empty
// boxes where SimSun is missing.
QStringList ShellFontFamilies();
QFont ShellFont();

}  // namespace quillo
