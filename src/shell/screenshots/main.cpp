// Renders every window and dialog of the program to PNG files, without a
// display: QT_QPA_PLATFORM=offscreen quillo-shell-screenshots [folder]
// (default docs/screenshots). The registry store and working folder point to
// a scratch folder, so the user's own settings are never touched.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "platform/lf_registry.h"
#include "platform/registry_store.h"
#include "shell/screenshots.h"
#include "shell/shell_appearance.h"

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  if (!scratch.isValid()) return 1;
  setenv("QUILLO_REGISTRY", scratch.filePath("registry").toLocal8Bit().constData(), 1);
  setenv("QUILLO_HOME", scratch.path().toLocal8Bit().constData(), 1);
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);

  // The desktop program as if installed in the scratch folder, so the
  // settings find everything there.
  using quillo::RegistryRoot;
  using quillo::RegistryStore;
  RegistryStore::CreateKey(RegistryRoot::kLocalMachine, quillo::kLarkfieldKey);
  RegistryStore::WriteValue(RegistryRoot::kLocalMachine, quillo::kLarkfieldKey, "InstallDir",
                            scratch.path().toStdString());

  QApplication app(argc, argv);
  quillo::ApplyShellAppearance();
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("docs/screenshots");
  const QStringList written = quillo::RenderScreenshots(folder);
  for (const QString& path : written) std::printf("%s\n", path.toLocal8Bit().constData());
  return written.isEmpty() ? 1 : 0;
}
