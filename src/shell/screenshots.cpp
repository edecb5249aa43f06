#include "shell/screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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
#include "shell/select_sync_acct_form.h"
#include "shell/shell_font.h"
#include "shell/shell_pictures.h"
#include "shell/sync_option_form.h"
#include "shell/sync_report_form.h"
#include "sync/sync_report.h"

namespace quillo {
namespace {

constexpr int kTitleBarHeight = 24;

// The report of a first sync of a small household, as a run records it.
SyncReport SampleReport() {
  using Side = SyncReport::Side;
  using Kind = SyncReport::Kind;
  SyncReport report;
  report.Created(Side::kDesktop, Kind::kAccounts, "工资卡");
  report.Created(Side::kDesktop, Kind::kCategories, "早餐");
  for (const char* description : {"豆浆油条", "十一月工资", "取现"}) {
    report.Created(Side::kDesktop, Kind::kTransactions, description);
  }
  report.Created(Side::kHandheld, Kind::kAccounts, "银行卡");
  report.Created(Side::kHandheld, Kind::kTransactions, "午饭");
  report.Changed(Side::kHandheld, Kind::kTransactions, "晚饭");
  report.Skip(16, SyncReport::kNoCategoryPair);
  report.RecordConflict({46328, 35, "晚饭"}, {46328, -45, "晚饭"}, Side::kDesktop);
  return report;
}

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
  // The boxes at the right end: close, and the minimise box where the window
  // has one (the main window); the caption ends before them.
  const bool minimise = window->windowFlags() & Qt::WindowMinimizeButtonHint;
  const int boxes_width = minimise ? 48 : 30;
  QFont font = ShellFont();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(text_left, 1, size.width() - text_left - boxes_width, kTitleBarHeight - 1),
             Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
  const QRect close(size.width() - 24, 4, 18, 16);
  p.fillRect(close, QColor(200, 70, 60));
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(close.topLeft() + QPoint(5, 4), close.bottomRight() - QPoint(5, 4));
  p.drawLine(close.topRight() + QPoint(-5, 4), close.bottomLeft() + QPoint(5, -4));
  if (minimise) {
    const QRect box(size.width() - 44, 4, 18, 16);
    p.fillRect(box, QColor(115, 150, 215));
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(box.left() + 5, box.bottom() - 4, box.right() - 5, box.bottom() - 4);
  }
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
    Writer::Settle(open);
    // The folder box shows the book's folder as a user's would be named,
    // not the scratch folder the sample book really lies in.
    QPixmap picture = open->grab();
    if (auto* look_in = open->findChild<QComboBox*>("lookInCombo")) {
      QComboBox shown;
      shown.setFont(look_in->font());
      shown.addItem(look_in->itemIcon(look_in->currentIndex()),
                    QString::fromUtf8("/home/user/Quillo/Data"));
      shown.resize(look_in->size());
      QPainter p(&picture);
      p.drawPixmap(look_in->mapTo(open, QPoint(0, 0)), shown.grab());
    }
    out.Save("sync_options_browse", Framed(open, picture));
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
  {
    // Accounts of both sides as a second run would list them: the paired
    // ones ticked, a handheld-only account last.
    const std::vector<AcctChoice> accounts = {{"我的现金", true},
                                              {"工资卡", true},
                                              {"信用卡", false},
                                              {"我的股票", true},
                                              {"饭卡", false}};
    std::string price_file;
    TSelectSyncAcctFm form(accounts, price_file);
    form.clSyncAcct->setCurrentRow(2);
    out.SaveWindow("select_sync_acct", &form);
    form.cbCopyPrice->setChecked(true);
    out.SaveWindow("select_sync_acct_price", &form);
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
      // A coded error of the book lifecycle, with the default caption.
      {"message_box_16_error",
       ErrorMessageText("无法打开公共数据库：lflink.mdb 具有只读属性！", "E_01302"),
       kDefaultCaption, 16},
      // An error that escaped a run, in the main window's own error box.
      {"message_box_16_run_error", "同步失败", kAppTitle, 16},
      {"message_box_36_question", "PDA上的账户[现金]已被删除，是否恢复此账户？", kDefaultCaption,
       36},
      {"message_box_48_sync_done", "数据同步完成！", kDefaultCaption, 48},
      {"message_box_48_password", "同步失败：用户没有访问PDA数据的权限！", kDefaultCaption, 48},
  };
  const std::vector<std::string> report = SampleReport().Lines();
  for (const Box& box : boxes) {
    auto widget = BuildMessageBox(box.text, box.caption, box.flags);
    // The final box of a run that succeeded carries the run's report.
    if (std::string(box.name) == "message_box_48_sync_done") AddReportButton(*widget, report);
    out.SaveWindow(box.name, widget.get());
  }
  TSyncReportFm report_form(report);
  out.SaveWindow("sync_report", &report_form);
}

}  // namespace

QStringList RenderScreenshots(const QString& folder) {
  QDir().mkpath(folder);
  QApplication::setFont(ShellFont());
  Writer out(folder);

  // A book to show in the book dialogs, of a book's size and with a fixed
  // time, so that every rendering shows the same.
  QTemporaryDir books;
  const QString sample_book = QDir(books.path()).filePath(QString::fromUtf8("我的家.lf4"));
  QFile file(sample_book);
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QByteArray(237 * 1024, '\0'));
    file.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(20, 15)),
                     QFileDevice::FileModificationTime);
    file.close();
  }

  RenderMainWindow(out);
  RenderDialogs(out, sample_book);
  return out.Written();
}

}  // namespace quillo
