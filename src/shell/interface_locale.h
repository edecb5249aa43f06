#pragma once

namespace quillo {

// The windows speak Chinese whatever the user's locale: Qt's locale-aware
// texts (dates, file sizes in the file dialog) use zh_CN. The C library's
// number formatting, which builds the numbers inside database statements,
// stays with the "C" locale: QApplication adopts the user's locale for the
// C library, and a comma as decimal separator would change a statement's
// meaning. Call after the QApplication is made.
void UseChineseInterfaceLocale();

}  // namespace quillo
