#pragma once

#include <QString>
#include <QStringList>

namespace quillo {

// Renders every window and dialog of the program, with a drawn title bar, to
// PNG files in `folder`; returns the files written. Needs a QApplication. It
// creates a main window (and so reads and writes the registry store): callers
// point QUILLO_REGISTRY and QUILLO_HOME to a scratch folder first.
QStringList RenderScreenshots(const QString& folder);

}  // namespace quillo
