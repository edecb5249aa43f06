#pragma once

#include <QPixmap>

namespace quillo {

// The program's icon: two arrows chasing each other over a ledger page.
QPixmap AppIconPixmap(int size);

// The picture in the main window's bottom-right corner: a desktop screen and
// a handheld joined by the two sync arrows.
QPixmap CornerPicture();

}  // namespace quillo
