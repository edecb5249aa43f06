#include "shell/screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/app_title.h"
#include "platform/install_check.h"
#include "platform/messages.h"
#include "shell/about_form.h"
#include "shell/file_copy_animation.h"
#include "shell/main_form.h"
#include "shell/pda_password_form.h"
#include "shell/qt_ui_host.h"
#include "shell/shell_font.h"
#include "shell/shell_pictures.h"
#include "shell/sync_option_form.h"

namespace quillo {
namespace {

constexpr int kTitleBarHeight = 24;

// The window as a desktop would show it: a title bar with the icon, the
// caption and a close box above the window's own picture, in a thin frame.
QImage Framed(QWidget* window, const QPixmap& inside) {
  const QSize size(inside.width() + 2, inside.height() + kTitleBarHeight + 1);
  QImage image(size, QImage::Format_ARGB32);
  image.fill(QColor(90, 110, 150));
  QPainter p(&image);
  QLinearGradient bar(0, 0, 0, kTitleBarHeight);
  bar.setColorAt(0, QColor(70, 110, 190));
  bar.setColorAt(1, QColor(40, 80, 160));
  p.fillRect(QRect(1, 1, size.width() - 2, kTitleBarHeight - 1), bar);
  int text_left = 8;
  if (!window->windowIcon().isNull()) {
    p.drawPixmap(6, 4, window->windowIcon().pixmap(16, 16));
    text_left = 28;
  }
  QFont font = ShellFont();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(text_left, 1, size.width() - text_left - 30, kTitleBarHeight - 1),
             Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
  // The close box.
  const QRect close(size.width() - 24, 4, 18, 16);
  p.fillRect(close, QColor(200, 70, 60));
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(close.topLeft() + QPoint(5, 4), close.bottomRight() - QPoint(5, 4));
  p.drawLine(close.topRight() + QPoint(-5, 4), close.bottomLeft() + QPoint(5, -4));
  p.drawPixmap(1, kTitleBarHeight, inside);
  return image;
}

class Writer {
 public:
  explicit Writer(const QString& folder) : folder_(folder) {}

  void Save(const QString& name, const QImage& image) {
    const QString path = QDir(folder_).filePath(name + ".png");
    if (image.save(path, "PNG")) written_ << path;
  }
  void SaveWindow(const QString& name, QWidget* window) {
    Settle(window);
    Save(name, Framed(window, window->grab()));
  }
  const QStringList& Written() const { return written_; }

  static void Settle(QWidget* window) {
    window->show();
    QApplication::processEvents();
  }

 private:
  QString folder_;
  QStringList written_;
};

void RenderMainWindow(Writer& out) {
  TMainForm form;
  out.SaveWindow("main_window", &form);

  // A run in progress: button disabled, the copy animation in mid-flight.
  form.btnSync->setEnabled(false);
  form.aniCopy->SetFrame(TFileCopyAnimation::kFrameCount / 2);
  form.StatusPanel->setText(QString::fromUtf8("开始同步PDA和账簿中的数据"));
  out.SaveWindow("main_window_busy", &form);
  form.btnSync->setEnabled(true);
  form.aniCopy->Stop();
  form.StatusPanel->setText(QString::fromUtf8("同步就绪"));

  // Each menu opened below its title.
  for (const auto& [name, menu] : {std::pair{QString("main_window_menu_tools"), form.mnuTools},
                                   std::pair{QString("main_window_menu_help"), form.mnuHelp}}) {
    Writer::Settle(&form);
    QPixmap picture = form.grab();
    const QRect title = form.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(form.mapToGlobal(form.menuBar()->mapTo(&form, title.bottomLeft())));
    QApplication::processEvents();
    const QPixmap popup = menu->grab();
    menu->hide();
    QPainter p(&picture);
    const QPoint at = form.menuBar()->mapTo(&form, title.bottomLeft());
    p.fillRect(title.translated(form.menuBar()->mapTo(&form, QPoint(0, 0))),
               QColor(200, 215, 240, 120));
    p.drawPixmap(at, popup);
    p.setPen(QColor(120, 120, 120));
    p.drawRect(QRect(at, popup.size()).adjusted(0, 0, -1, -1));
    p.end();
    out.Save(name, Framed(&form, picture));
  }
}

void RenderDialogs(Writer& out, const QString& sample_book) {
  {
    TSyncOptionFm form;
    // A path as a user would see it, the same in every rendering.
    form.edtFileName->setText(QString::fromUtf8("/home/user/Quillo/Data/我的家.lf4"));
    out.SaveWindow("sync_options", &form);

    QFileDialog* open = form.dlgOpen;
    open->setDirectory(QFileInfo(sample_book).absolutePath());
    open->selectFile(QFileInfo(sample_book).fileName());
    open->resize(560, 360);
    out.SaveWindow("sync_options_browse", open);
    open->hide();
  }
  {
    TAboutFm form;
    out.SaveWindow("about", &form);
  }
  {
    TPDAPasswordFm form;
    Writer::Settle(&form);
    form.edPwd->setText("abc123");
    out.SaveWindow("pda_password", &form);
  }
  struct Box {
    const char* name;
    std::string text;
    std::string caption;
    int flags;
  };
  const Box boxes[] = {
      {"message_box_48_not_installed", kNotInstalledMessage, kDefaultCaption, 48},
      {"message_box_48_book_missing", "指定账簿不存在！", kDefaultCaption, 48},
      {"message_box_16_error", ErrorMessageText("连接公共数据库失败！", "E_01303"), kAppTitle, 16},
      {"message_box_36_question", "PDA上的账户[现金]已被删除，是否恢复此账户？", kDefaultCaption,
       36},
  };
  for (const Box& box : boxes) {
    auto widget = BuildMessageBox(box.text, box.caption, box.flags);
    out.SaveWindow(box.name, widget.get());
  }
}

}  // namespace

QStringList RenderScreenshots(const QString& folder) {
  QDir().mkpath(folder);
  QApplication::setFont(ShellFont());
  Writer out(folder);

  // A book to show in the book dialogs.
  QTemporaryDir books;
  const QString sample_book = QDir(books.path()).filePath(QString::fromUtf8("我的家.lf4"));
  QFile file(sample_book);
  if (file.open(QIODevice::WriteOnly)) file.close();

  RenderMainWindow(out);
  RenderDialogs(out, sample_book);
  return out.Written();
}

}  // namespace quillo
