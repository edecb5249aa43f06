#pragma once

namespace quillo {

// Loads Qt's own Simplified Chinese texts (file dialog, standard buttons), so
// the standard dialogs speak the program's language whatever the desktop's
// locale. Without the translation files the dialogs stay in English.
void InstallQtChineseTranslation();

}  // namespace quillo
