#pragma once

#include <QFont>
#include <QStringList>

namespace quillo {

// The windows' font: SimSun with a 12-pixel character height. Where SimSun is
// missing, as on a Linux desktop, a Song (Ming) face takes its place, so the
// windows keep the serif look they were laid out for; without one, the CJK
// face the system has, so that Chinese text never shows as empty boxes.
QStringList ShellFontFamilies();
// The same choice among the `installed` families (matched ignoring case).
QStringList ShellFontFamilies(const QStringList& installed);
QFont ShellFont();

}  // namespace quillo
