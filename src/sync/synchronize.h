#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "book/book.h"
#include "book/db_connect.h"
#include "book/lf_query.h"
#include "handheld/pda_data_file.h"
#include "platform/lf_registry.h"

namespace quillo {

class TransferWorker;

// The name of the local copy of the handheld file in the working folder.
inline constexpr const char* kSyncTempFileName = "SyncData.tmp";
// The received copy of the handheld file a run replaces, kept in the working
// folder from before the send until the book has kept the run's changes.
inline constexpr const char* kKeptFileName = "SyncData.old";
// The marker of a send whose run has not kept its changes in the book yet
// (see sync/sent_marker.h), in the working folder.
inline constexpr const char* kSentMarkerName = "SyncSent.marker";
// How many times a run tries to commit the book after a good send.
inline constexpr int kCommitAttempts = 3;
// The registry value (current user, desktop program's key) holding the book
// chosen for synchronisation.
inline constexpr const char* kSyncBookNameValue = "SyncBookName";
// The handheld's ledger file and closing-price file on the device.
inline constexpr const char* kDeviceLedgerFile = "\\My Documents\\LARKF.DAT";
inline constexpr const char* kDevicePriceFile = "\\My Documents\\Price.txt";
// The converted closing-price file in the working folder.
inline constexpr const char* kConvertedPriceFileName = "XMLConvert.txt";

// The synchronisation engine: one instance lives as long as the main window.
// It keeps the chosen book, the local copy of the handheld file, the registry
// key that remembers the book between runs, the book with its connection
// (the process-wide current connection from its creation on), the query the
// run works through and the handheld file object.
class TSynchronize {
 public:
  using StatusProc = std::function<void(const std::string&)>;
  using Milliseconds = std::chrono::milliseconds;

  // How long the run waits for the device: the receive phase (first worker
  // and its restarts together), the pause before a receive restart, the
  // send phase, and the pause before the commit is tried again.
  struct TimeBounds {
    Milliseconds receive{300000};
    Milliseconds restart_pause{1000};
    Milliseconds send{300000};
    Milliseconds commit_retry_pause{1000};
  };

  // Opens the registry key, reads the stored book (dropped when the file is
  // gone), deletes a leftover local copy of the handheld file, and creates the
  // connection (made current), the book, the query and the handheld file.
  TSynchronize();
  // Ends the device link first (a worker's notification reaches this
  // object), deletes the local copy of the handheld file, then frees the
  // registry key, the query, the book and the connection.
  ~TSynchronize();
  TSynchronize(const TSynchronize&) = delete;
  TSynchronize& operator=(const TSynchronize&) = delete;

  // Remembers `path` as the book and stores it in the registry. The caller has
  // checked that the file exists.
  void SetSyncBookName(const std::string& path);

  // Shows `text` through StatusCallback (when set), then lets the user
  // interface process what is pending.
  void DoStatus(const std::string& text);

  // The completion notification of the current transfer worker (UI thread).
  void WorkerDone() { FWorkerDone = true; }

  // One synchronisation run: 0 when it succeeded, -1 otherwise. The book's
  // changes are made inside one database transaction that is committed only
  // after the new handheld file reached the device; every other ending rolls
  // it back. A commit that fails is tried again, up to kCommitAttempts times
  // in all. Until the commit, the received handheld file is kept and a marker
  // names the file sent, so that the next run can put the old file back on
  // a device the book never caught up with. An error raised by a step passes
  // through the final clean-up and leaves the run.
  int RunSync();

  // The account pairing dialog on the staged handheld accounts: true when the
  // user confirmed it (the pairing is then stored); it may set or clear
  // FPriceFileName either way.
  bool ShowAcctPairing();

  // The reconciliations, in the order the run calls them.
  void SyncAccounts();
  void SyncCategories();
  void SyncTransactions();

  // The closing-price step: keeps FPriceFileName when it names a text file
  // of an acceptable size, replaces it by the converted file when it names an
  // XML file whose conversion has an acceptable size, else clears it.
  void PreparePriceFile();
  // The text closing-price form of an XML document (or of the XML file it
  // names when it holds no "<?"); lines separated by carriage returns; empty
  // when the document cannot be read.
  std::string ConvertPriceXml(const std::string& xml);

  // Replaces the time bounds (tests).
  void SetTimeBounds(const TimeBounds& bounds) { bounds_ = bounds; }

  std::string FBookName;
  std::string FPriceFileName;
  std::string FTempFileName;
  bool FWorkerDone = false;
  StatusProc StatusCallback;
  TLFRegistry FRegistry;
  // The book's connection; CurrentConnection() points at this variable.
  TDBConnect* FConnect = nullptr;
  std::unique_ptr<TBook> FBook;
  std::unique_ptr<TLfQuery> FQuery;
  std::unique_ptr<TPDADataFile> FPDAFile;

 private:
  class Run;

  // Starts a worker through `start` with this run's notification and waits
  // for it without spinning until it has ended or `bound` has passed since
  // `started`; true when it ended. Its result goes to worker_result_.
  void StartWorker(const std::function<TransferWorker*(std::function<void(int)>)>& start);
  bool WaitForWorker(std::chrono::steady_clock::time_point started, Milliseconds bound);
  // Lets the user interface work for `pause` without spinning.
  void PauseProcessingMessages(Milliseconds pause);

  int ReceiveHandheldFile();
  bool CheckPassword();
  // Sends `data_file` as the device's ledger file, with `price_file` when it
  // is not empty; true when the ledger file arrived.
  bool SendFiles(const std::string& data_file, const std::string& price_file);

  // Deals with the marker of an earlier run, right after the receive: puts
  // the kept copy back on the device (and takes it as the received file)
  // when the device still holds the file that run sent and its book side was
  // never kept; otherwise drops the marker and the kept copy.
  void ResolveSentMarker();
  // Keeps the received file, which the export later overwrites.
  void KeepReceivedFile();
  // Writes the run token into the book and the marker of the file about to
  // be sent.
  void MarkSentFile();
  // Commits the run's transaction, trying again after a pause; raises the
  // error of the last attempt when none succeeded.
  void CommitRun();
  // Removes the marker, then the kept copy.
  void DropSentMarker();

  std::unique_ptr<TDBConnect> connect_owner_;
  TimeBounds bounds_;
  // The kept copy and the marker in the working folder.
  std::string kept_file_;
  std::string marker_file_;
  // The converted price file of the current run; deleted when the run ends.
  std::string converted_price_file_;
  // Which worker start a notification belongs to: a worker left running after
  // a time bound passed must not end the wait of a later one.
  std::uint64_t worker_serial_ = 0;
  int worker_result_ = 0;
  TransferWorker* worker_ = nullptr;
};

// The process-wide current engine (nullptr when none); set by the main window.
TSynchronize* CurrentSynchronize();
void SetCurrentSynchronize(TSynchronize* sync);

}  // namespace quillo
