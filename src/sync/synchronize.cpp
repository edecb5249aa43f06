#include "sync/synchronize.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>

#include "device/device_link.h"
#include "device/rapi_binding.h"
#include "device/t_receive.h"
#include "device/t_send.h"
#include "handheld/handheld_layout.h"
#include "platform/date_time.h"
#include "platform/file_io.h"
#include "platform/format.h"
#include "platform/messages.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "platform/ui_host.h"
#include "platform/window_search.h"
#include "sync/acct_pairing.h"
#include "sync/book_version_check.h"
#include "sync/run_indexes.h"
#include "sync/sent_marker.h"
#include "sync/staging_tables.h"
#include "sync/sync_stamp.h"

namespace quillo {
namespace {

using Clock = std::chrono::steady_clock;

TSynchronize* g_current = nullptr;

constexpr int kPasswordPrompts = 3;
// The longest a waiting loop waits for the user interface in one pass: the
// loops wake at once for a worker's hand-over, this only bounds a pass.
constexpr TSynchronize::Milliseconds kLongestPass{1000};

// The run's failure when the book cannot be committed after a good send.
constexpr const char* kCommitFailed = "账簿无法保存本次同步的修改！";
// A run that cannot keep the received file or mark the file it sends does
// not send it.
constexpr const char* kMarkFailed = "同步失败：无法在工作目录中保存同步记录！";

// `path` with its extension (from the last '.' of the file name) replaced by
// `ext`; a name without extension gets `ext` appended.
std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const std::size_t slash = path.rfind(kPathDelimiter);
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  return path.substr(0, dot) + ext;
}

void DeleteFileIfExists(const std::string& path) {
  if (FileExists(path)) std::remove(path.c_str());
}

// The SHA-256 of a handheld file in hexadecimal, or nothing when it cannot
// be read.
std::optional<std::string> HandheldFileHash(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path, kMaxHandheldFileSize);
  if (!bytes) return std::nullopt;
  return Sha256Hex(*bytes);
}

// Copies the handheld file `from` whole over `to` (replaced atomically);
// false when it cannot be read or written.
bool CopyHandheldFile(const std::string& from, const std::string& to) {
  const std::optional<std::string> bytes = ReadWholeFile(from, kMaxHandheldFileSize);
  return bytes && WriteFileAtomically(to, *bytes);
}

// A failure of the run: the message to show (none when the step showed its
// own text already).
struct RunFailure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message = "") {
  throw RunFailure{message};
}

}  // namespace

TSynchronize::TSynchronize() {
  FRegistry.OpenRoot(RegistryRoot::kCurrentUser);
  FBookName = FRegistry.ReadString(kSyncBookNameValue);
  if (!FileExists(FBookName)) FBookName.clear();
  FPriceFileName.clear();
  const std::string working_folder = IncludeTrailingBackslash(WorkingFolder());
  FTempFileName = working_folder + kSyncTempFileName;
  DeleteFileIfExists(FTempFileName);
  // The kept copy and the marker outlive the program: they belong to the
  // next run.
  kept_file_ = working_folder + kKeptFileName;
  marker_file_ = working_folder + kSentMarkerName;
  connect_owner_ = std::make_unique<TDBConnect>();
  FConnect = connect_owner_.get();
  CurrentConnection() = &FConnect;
  FBook = std::make_unique<TBook>(FConnect);
  // A run never offers to restore a book from its temporary copy: that copy
  // is the desktop program's way back and stays as it is.
  FBook->SetOfferRestore(false);
  FQuery = std::make_unique<TLfQuery>();
  FPDAFile = std::make_unique<TPDADataFile>();
}

TSynchronize::~TSynchronize() {
  // A worker still running delivers its notification to this object.
  CloseDeviceLink();
  DeleteFileIfExists(FTempFileName);
  FRegistry.CloseKey();
  FQuery.reset();
  FBook.reset();
  if (CurrentConnection() == &FConnect) CurrentConnection() = nullptr;
  FConnect = nullptr;
  connect_owner_.reset();
  FPDAFile.reset();
  if (g_current == this) g_current = nullptr;
}

void TSynchronize::SetSyncBookName(const std::string& path) {
  FBookName = path;
  FRegistry.WriteString(kSyncBookNameValue, path);
}

void TSynchronize::DoStatus(const std::string& text) {
  if (StatusCallback) StatusCallback(text);
  CurrentUiHost().ProcessMessages();
}

void TSynchronize::StartWorker(
    const std::function<TransferWorker*(std::function<void(int)>)>& start) {
  FWorkerDone = false;
  const std::uint64_t serial = ++worker_serial_;
  worker_ = start([this, serial](int result) {
    if (serial != worker_serial_) return;
    worker_result_ = result;
    worker_ = nullptr;
    WorkerDone();
  });
}

bool TSynchronize::WaitForWorker(Clock::time_point started, Milliseconds bound) {
  UiHost& ui = CurrentUiHost();
  while (!FWorkerDone) {
    const auto left = bound - std::chrono::duration_cast<Milliseconds>(Clock::now() - started);
    if (left <= Milliseconds::zero()) return false;
    ui.WaitForMessages(static_cast<int>(std::min(left, kLongestPass).count()));
  }
  return true;
}

void TSynchronize::PauseProcessingMessages(Milliseconds pause) {
  const auto until = Clock::now() + pause;
  UiHost& ui = CurrentUiHost();
  for (auto now = Clock::now(); now < until; now = Clock::now()) {
    const auto left = std::chrono::duration_cast<Milliseconds>(until - now) + Milliseconds(1);
    ui.WaitForMessages(static_cast<int>(std::min(left, kLongestPass).count()));
  }
}

// The receive phase: a worker that ends without a result is started again
// after a pause; one bound covers the first worker and every restart. The
// worker's result: above 0 copied, below 0 failed (its status text says why).
int TSynchronize::ReceiveHandheldFile() {
  auto start = [this](std::function<void(int)> done) -> TransferWorker* {
    return StartReceive(FTempFileName, kDeviceLedgerFile, StatusCallback,
                        [done](TransferWorker&, int result) { done(result); });
  };
  StartWorker(start);
  const auto started = Clock::now();
  for (;;) {
    if (!WaitForWorker(started, bounds_.receive)) {
      ShowMsg("同步失败：读取PDA中的数据超时，请确认PDA是否连接到PC上！");
      try {
        if (worker_ != nullptr) worker_->Terminate();
      } catch (...) {
      }
      // Its notification, should it still come, belongs to no wait.
      worker_ = nullptr;
      ++worker_serial_;
      return -1;
    }
    if (worker_result_ != 0) return worker_result_;
    PauseProcessingMessages(bounds_.restart_pause);
    StartWorker(start);
  }
}

// At most three prompts; a cancel or the right password ends them. The
// password is compared with the text typed at the last confirmed prompt.
bool TSynchronize::CheckPassword() {
  const std::string password = FPDAFile->GetPassword();
  if (password.empty()) return true;
  std::string typed;
  UiHost& ui = CurrentUiHost();
  for (int prompt = 0; prompt < kPasswordPrompts; ++prompt) {
    std::string text;
    if (ui.AskPassword(text) != 1) break;
    typed = text;
    if (typed == password) break;
  }
  return typed == password;
}

// The send phase: true when the new ledger file reached the device. When the
// bound passes, the worker is asked to stop and waited for: a ledger copy
// that completed meanwhile still counts, so that the book and the device
// agree about whether the run happened.
bool TSynchronize::SendFiles(const std::string& data_file, const std::string& price_file) {
  StartWorker([&](std::function<void(int)> done) -> TransferWorker* {
    return StartSend(data_file, kDeviceLedgerFile, price_file, kDevicePriceFile, StatusCallback,
                     [done](TransferWorker&, int result) { done(result); });
  });
  if (!WaitForWorker(Clock::now(), bounds_.send)) {
    try {
      if (worker_ != nullptr) worker_->Terminate();
    } catch (...) {
    }
    UiHost& ui = CurrentUiHost();
    while (!FWorkerDone) ui.WaitForMessages(static_cast<int>(kLongestPass.count()));
  }
  return worker_result_ > 0;
}

PassProgress TSynchronize::Progress(const std::string& title, std::size_t total) {
  return PassProgress([this](const std::string& text) { DoStatus(text); }, title, total);
}

void TSynchronize::DropSentMarker() {
  // The marker goes first: a kept copy without a marker is dropped by the
  // next run, a marker without its kept copy could not be acted on.
  DeleteFileIfExists(marker_file_);
  DeleteFileIfExists(kept_file_);
}

void TSynchronize::ResolveSentMarker() {
  const std::optional<SentMarker> marker = ReadSentMarker(marker_file_);
  // No marker (or none that can be read): a kept copy is what is left of a
  // run that stopped before its send.
  if (!marker) return DropSentMarker();
  // The book holds that run's token: its commit went through, only the
  // removal of the marker was missed. The device's file is the book's.
  if (ReadSentToken(*FQuery) == marker->run_token) return DropSentMarker();
  const std::optional<std::string> received = HandheldFileHash(FTempFileName);
  if (received != marker->file_hash) {
    // The device still holds the file that run received: its send never
    // replaced it, and book and device agree. Any other file means the
    // handheld has been used since; putting the old file back would lose
    // what was done there.
    if (received != HandheldFileHash(kept_file_)) {
      DoStatus("上次同步未完成，PDA中的数据已经更改，不再恢复原来的数据");
    }
    return DropSentMarker();
  }
  if (!FileExists(kept_file_)) {
    DoStatus("上次同步未完成，找不到PDA原来的数据，无法恢复");
    return DropSentMarker();
  }
  if (dry_run_) {
    // A dry run sends nothing: it works on the old file as the device will
    // hold it once the next real run has put it back, and leaves the marker
    // and the kept copy to that run.
    if (!CopyHandheldFile(kept_file_, FTempFileName)) Fail("同步失败：无法读取PDA原来的数据！");
    DoStatus("上次同步未完成，试运行使用PDA原来的数据");
    return;
  }
  DoStatus("上次同步未完成，开始恢复PDA中原来的数据");
  if (!SendFiles(kept_file_, "")) Fail("同步失败：无法恢复PDA中原来的数据！");
  // The device holds the old file again, as the book expects: the marker has
  // done its work, and this run goes on with the kept file as the received
  // one.
  DeleteFileIfExists(marker_file_);
  if (std::rename(kept_file_.c_str(), FTempFileName.c_str()) != 0) {
    Fail("同步失败：无法恢复PDA中原来的数据！");
  }
  DoStatus("已恢复PDA中原来的数据");
}

void TSynchronize::KeepReceivedFile() {
  if (!CopyHandheldFile(FTempFileName, kept_file_)) Fail(kMarkFailed);
}

void TSynchronize::MarkSentFile() {
  const std::optional<std::string> hash = HandheldFileHash(FTempFileName);
  if (!hash) Fail(kMarkFailed);
  const SentMarker marker{*hash, NewRunToken()};
  // The token goes into the book first: it is kept exactly when the book's
  // side of this run is.
  if (!WriteSentToken(*FQuery, marker.run_token) || !WriteSentMarker(marker_file_, marker)) {
    Fail(kMarkFailed);
  }
}

void TSynchronize::CommitRun() {
  for (int attempt = 1;; ++attempt) {
    std::string cause;
    try {
      if (FConnect->CommitTrans()) return;
    } catch (const std::exception& error) {
      cause = error.what();
    }
    // A transaction that the engine ended cannot be committed any more.
    if (attempt >= kCommitAttempts || !FConnect->InTransaction()) {
      throw std::runtime_error(cause.empty() ? std::string(kCommitFailed)
                                             : std::string(kCommitFailed) + "\n" + cause);
    }
    DoStatus("账簿无法保存本次同步的修改，正在重试...");
    PauseProcessingMessages(bounds_.commit_retry_pause);
  }
}

bool TSynchronize::ShowAcctPairing() {
  TSyncAcctList list = FillAcctList();
  std::vector<AcctChoice> choices = AcctChoices(list);
  if (!CurrentUiHost().AskAcctPairing(choices, FPriceFileName)) return false;
  ApplyAcctChoices(choices, list);
  SavePairing(list);
  return true;
}

int TSynchronize::RunSync() {
  int result = -1;
  if (FindWindowByClass("TLarkfield4").has_value() &&
      FileExists(ChangeFileExt(FBookName, ".ldb"))) {
    ShowMsg(
        "检测到Quillo家庭理财软件正在运行，并可能打开了要同步的账簿！\r"
        "请关闭Quillo家庭理财软件后再重试同步！");
    return result;
  }

  UiHost& ui = CurrentUiHost();
  ui.SetBusyCursor(true);
  converted_price_file_.clear();
  FReport.Clear();
  // A pair changed on both sides after this time is a conflict at the next
  // run: what is changed while this one works is not in what it took over.
  const TDateTime started = Now();

  // The final clean-up, the one way out of a run from here on. A run that did
  // not succeed leaves the book as its transaction found it.
  auto clean_up = [this, &result, &ui] {
    if (FConnect->InTransaction()) FConnect->RollbackTrans();
    if (result == 0 && dry_run_) {
      DoStatus(kDryRunDone);
    } else if (result == 0) {
      DoStatus("数据同步完成");
      ShowMsgWithReport("数据同步完成！", FReport.Lines());
    } else {
      DoStatus("同步失败");
    }
    FBook->CloseBook();
    ui.SetBusyCursor(false);
    if (!converted_price_file_.empty()) DeleteFileIfExists(converted_price_file_);
  };

  try {
    DoStatus("打开家庭理财账簿: " + FBookName);
    int opened = -1;
    try {
      opened = FBook->OpenBook(FBookName);
    } catch (const std::exception& error) {
      Fail(Format("不能打开账簿：%s", {error.what()}));
    }
    if (opened != 0) Fail("不能打开指定的家庭理财账簿！");
    // Opening links the public tables, which cannot happen inside a
    // transaction; everything the run changes from here on can.
    if (!FConnect->BeginTrans()) throw std::runtime_error("账簿无法开始同步所需的事务！");

    const std::string refused = UnsupportedBookVersionMessage(FBook->Version());
    if (!refused.empty()) Fail(refused);

    try {
      CreateSynTables(FConnect, *FQuery);
    } catch (...) {
      Fail("同步失败：无法在账簿中创建同步需要的临时表！");
    }
    CreateRunIndexes(*FConnect);

    DoStatus("开始接收PDA数据");
    if (!RapiLibraryPresent()) {
      Fail("同步失败：无法启动同步功能，请确认系统是否安装了ActiveSync！");
    }
    if (ReceiveHandheldFile() < 0) Fail();
    ResolveSentMarker();
    KeepReceivedFile();

    if (FPDAFile->LoadFromFile(FTempFileName, 2) < 0) Fail("同步失败：不能识别PDA数据格式！");
    std::size_t dropped_pairs = 0;
    if (ResetMappingsOnStampChange(*FQuery, FPDAFile->GetVersion(), FPDAFile->SyncStamp(),
                                   &dropped_pairs)) {
      FReport.SetPairsReset(dropped_pairs);
    } else {
      // Pairs reset are new on both sides: none of them can be a conflict.
      FReport.SetLastRunTime(ReadLastRunTime(*FQuery));
    }

    if (!CheckPassword()) Fail("同步失败：用户没有访问PDA数据的权限！");

    DoStatus("开始同步PDA和账簿中的数据");
    if (!ShowAcctPairing()) Fail("数据同步被用户取消！");
    DoStatus("开始同步账户");
    SyncAccounts();
    DoStatus("开始同步收支分类");
    SyncCategories();
    DoStatus("开始同步交易记录");
    SyncTransactions();

    if (FPDAFile->SaveToFile(FTempFileName) != 0) Fail("同步失败：生成PDA数据文件时出错！");
    if (dry_run_) {
      // Nothing is kept and nothing is sent: the clean-up rolls the book back.
      result = 0;
    } else {
      if (FPDAFile->GetVersion() > kMinFileVersion) {
        WriteSyncStamp(*FQuery, FPDAFile->SyncStamp());
      }
      WriteLastRunTime(*FQuery, started);
      PreparePriceFile();

      DropRunIndexes(*FConnect);
      MarkSentFile();
      DoStatus("开始发送数据到PDA");
      // A send that failed may still have replaced the device's file: the
      // marker stays, and the next run compares.
      if (!SendFiles(FTempFileName, FPriceFileName)) Fail("同步失败：无法同步数据到PDA！");
      // The device holds the new ledger: the book's side of the run is kept.
      // Until the commit succeeds, the marker and the kept copy stay.
      CommitRun();
      DropSentMarker();
      DeleteSentToken(*FQuery);
      result = 0;
    }
  } catch (const RunFailure& failure) {
    if (!failure.message.empty()) ShowMsg(failure.message);
  } catch (...) {
    clean_up();
    throw;
  }
  clean_up();
  return result;
}

TSynchronize* CurrentSynchronize() {
  return g_current;
}

void SetCurrentSynchronize(TSynchronize* sync) {
  g_current = sync;
}

}  // namespace quillo
