#pragma once

class QWidget;

namespace quillo {

// Moves the top-level `window` to the middle of the screen it is on.
void CenterOnScreen(QWidget* window);

}  // namespace quillo
