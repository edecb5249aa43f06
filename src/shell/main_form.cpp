/*
 * Builds the fixed-size main window by hand: the menus, the animation, the sync button, the
 * description texts, the corner picture and a status pane. The constructor creates the settings
 * and the sync engine, publishes both as the process-wide references, and routes the engine's
 * status texts to ShowStatusText. The destructor clears each reference only if it still points at
 * this window's object, and then frees that object. FBusy, switched by SetBusy around a run, makes
 * the sync button, the menu commands and closing do nothing until the run ends.
 */
#include "shell/main_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <exception>

#include "book/settings.h"
#include "platform/app_title.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "shell/about_form.h"
#include "shell/file_copy_animation.h"
#include "shell/shell_font.h"
#include "shell/shell_pictures.h"
#include "shell/sync_option_form.h"
#include "shell/wrap_label.h"
#include "sync/synchronize.h"

namespace quillo {
namespace {

// The client size in pixels, without the menu bar; the status bar lies inside it.
constexpr int kClientWidth = 352;
constexpr int kClientHeight = 208;
// The pitch of the description lines: eight of them share the space between
// the bevel and the status bar.
constexpr int kLinePitch = 14;

// Colours a new label through its palette's WindowText role. The label is owned by `parent`.
QLabel* ColouredLabel(const QString& text, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QPalette colours = label->palette();
  colours.setColor(QPalette::WindowText, colour);
  label->setPalette(colours);
  return label;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QString::fromUtf8(kAppTitle));
  setWindowIcon(QIcon(AppIconPixmap(32)));
  setFont(ShellFont());
  // A fixed border with the system menu and the minimise box, no maximise box.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);

  mnuTools = menuBar()->addMenu(QString::fromUtf8("工  具"));
  mnuSyncOptions = mnuTools->addAction(QString::fromUtf8("同步设置..."));
  mnuExit = mnuTools->addAction(QString::fromUtf8("退出"));
  mnuHelp = menuBar()->addMenu(QString::fromUtf8("帮  助"));
  mnuAbout = mnuHelp->addAction(QString::fromUtf8("关于..."));
  connect(mnuSyncOptions, &QAction::triggered, this, &TMainForm::mnuSyncOptionsClick);
  connect(mnuExit, &QAction::triggered, this, &TMainForm::mnuExitClick);
  connect(mnuAbout, &QAction::triggered, this, &TMainForm::mnuAboutClick);

  auto* client = new QWidget(this);
  client->setAutoFillBackground(true);
  QPalette white = client->palette();
  white.setColor(QPalette::Window, Qt::white);
  client->setPalette(white);
  setCentralWidget(client);

  aniCopy = new TFileCopyAnimation(client);
  aniCopy->setGeometry(4, 4, 272, 60);

  btnSync = new QPushButton(QString::fromUtf8("同步"), client);
  btnSync->setGeometry(282, 14, 64, 40);
  btnSync->setIcon(QIcon(AppIconPixmap(20)));
  connect(btnSync, &QPushButton::clicked, this, &TMainForm::btnSyncClick);

  bvlLine = new QFrame(client);
  bvlLine->setFrameShape(QFrame::HLine);
  bvlLine->setFrameShadow(QFrame::Sunken);
  bvlLine->setGeometry(4, 67, kClientWidth - 8, 2);

  lblDesc = ColouredLabel(QString::fromUtf8("同步说明："), Qt::blue, client);
  lblDesc->setGeometry(8, 71, 120, kLinePitch);

  lblDescDetail = new TWrapLabel(
      QString::fromUtf8(
          "\u3000\u3000Quillo数据双向同步功能是针对“Quillo家庭理财5”与“Quillo移动理财（Rovanta）"
          "”的数据同步。定期的运行数据双向同步软件，软件将自动检测桌面数据与掌上数据新添、修改情况"
          "，"
          "然后完全自动的使桌面与掌上的数据文件内容保持一致。"),
      Qt::blue, kLinePitch, client);
  // The text is four lines tall and starts one pitch below the heading at y 71, so it ends at 71 +
  // 5 × 14 = 141.
  lblDescDetail->setGeometry(8, 71 + kLinePitch, kClientWidth - 16, 4 * kLinePitch);

  RzLabel1 = new TWrapLabel(
      QString::fromUtf8(
          "\u3000\u3000注意：在同步前请确认Quillo家庭理财软件未打开要同步的账簿，并且关闭运行中的"
          "Quillo移动理财软件，否则同步不能正常进行。"),
      Qt::red, kLinePitch, client);

  imgPicture = new QLabel(client);
  imgPicture->setPixmap(CornerPicture());

  StatusPanel = new QLabel(QString::fromUtf8("同步就绪"));
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(StatusPanel, 1);

  // The client area (everything below the menu bar, status bar included) has a
  // fixed size; the picture keeps to its bottom-right corner.
  const int client_height = kClientHeight - statusBar()->sizeHint().height();
  // The picture's size decides both where it sits in the bottom-right corner and how wide the red
  // note beside it may be.
  const QSize picture = imgPicture->pixmap().size();
  imgPicture->setGeometry(kClientWidth - picture.width() - 4, client_height - picture.height() - 2,
                          picture.width(), picture.height());
  // The note starts 2 pixels below the description's end (71 + 5 × 14 = 141). Its width stops 2
  // pixels short of the picture's left edge: 8 + (352 - w - 14) against 352 - w - 4.
  RzLabel1->setGeometry(8, 73 + 5 * kLinePitch, kClientWidth - picture.width() - 14,
                        3 * kLinePitch);
  // The menu bar's height is added because kClientHeight counts only what lies below it.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  settings_ = std::make_unique<TSettings>();
  // quillo::Settings() yields an assignable reference to the process-wide pointer. Assigning to it
  // makes this window's settings the current ones.
  quillo::Settings() = settings_.get();
  sync_ = std::make_unique<TSynchronize>();
  SetCurrentSynchronize(sync_.get());
  // The callback captures this. The destructor frees the engine before the window itself goes.
  sync_->StatusCallback = [this](const std::string& text) { ShowStatusText(text); };
}

TMainForm::~TMainForm() {
  // The reference is compared first, so a pointer that some other owner has set since is left
  // alone.
  if (CurrentSynchronize() == sync_.get()) SetCurrentSynchronize(nullptr);
  sync_.reset();
  if (quillo::Settings() == settings_.get()) quillo::Settings() = nullptr;
  settings_.reset();
}

void TMainForm::ShowStatusText(const std::string& text) {
  StatusPanel->setText(QString::fromStdString(text));
  // repaint draws at once, and processEvents lets pending events run, so the text appears even
  // while a run holds the UI thread. Those events can include clicks, which is why the handlers
  // check FBusy.
  repaint();
  QCoreApplication::processEvents();
}

void TMainForm::SetBusy(bool busy) {
  FBusy = busy;
  btnSync->setEnabled(!busy);
  if (busy) {
    aniCopy->Start();
  } else {
    aniCopy->Stop();
  }
}

void TMainForm::ShowRunError(const std::string& message) {
  // Flag 16 selects the stop icon with a single OK button. The box is titled with the program's
  // title.
  ShowMsg(message, kAppTitle, 16);
}

void TMainForm::btnSyncClick() {
  // processEvents during a run can deliver a second click; FBusy turns it away.
  if (FBusy) return;
  if (!FileExists(sync_->FBookName)) {
    // When the stored book does not exist, the options dialog is offered. Cancelling it, or
    // leaving a path that still does not exist, ends the click without a run.
    if (!ShowSyncOptions(this)) return;
    if (!FileExists(sync_->FBookName)) return;
  }
  SetBusy(true);
  // Whatever way the run ends, the window is idle again before any error of
  // the run is shown.
  std::string error;
  try {
    sync_->RunSync();
  } catch (const std::exception& e) {
    error = e.what();
    // An exception with an empty message still gets a failure text, because an empty error below
    // means the run succeeded.
    if (error.empty()) error = "同步失败";
  } catch (...) {
    error = "同步失败";
  }
  SetBusy(false);
  if (!error.empty()) ShowRunError(error);
}

void TMainForm::mnuSyncOptionsClick() {
  if (!FBusy) ShowSyncOptions(this);
}

void TMainForm::mnuExitClick() {
  // close() also goes through closeEvent, which refuses while busy as well.
  if (!FBusy) close();
}

void TMainForm::mnuAboutClick() {
  if (!FBusy) ShowAbout(this);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (FBusy) {
    // Ignoring the event keeps the window open, so the engine it owns is not destroyed in the
    // middle of a run.
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

}  // namespace quillo
