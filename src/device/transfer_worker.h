#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace quillo {

// A worker thread that moves files between the desktop and the device, so
// that device calls that can wait a long time never block the user interface.
//
// It offers what the transfer workers need: a body run on its own thread, a
// stop request the body polls, an integer result (0 until the body sets it),
// status texts handed over synchronously to the UI thread, a completion
// notification carrying the result delivered on the UI thread after the body
// has ended, and self-release after that notification.
//
// Every worker thread is known to a process-wide list, so that the program
// can stop and join them all before it ends (CloseDeviceLink): no worker
// thread outlives the program. No exception leaves a body.
class TransferWorker {
 public:
  using StatusCallback = std::function<void(const std::string&)>;
  // Runs on the UI thread after the body has ended.
  using Notification = std::function<void(TransferWorker& sender, int result)>;

  virtual ~TransferWorker();
  TransferWorker(const TransferWorker&) = delete;
  TransferWorker& operator=(const TransferWorker&) = delete;

  // Attach these before Start.
  void SetOnTerminate(Notification notification);
  // A worker that frees itself is deleted on its own thread right after its
  // notification has run; its creator must not touch it after that.
  void SetFreeOnTerminate(bool free_on_terminate);

  // Starts the body on a new thread. Once only.
  void Start();

  // Starts a freshly made worker that frees itself, with `on_done` as its
  // notification; a worker that cannot start is deleted and the error passed on.
  template <typename Worker>
  static Worker* StartFreeing(Worker* worker, Notification on_done) {
    worker->SetFreeOnTerminate(true);
    worker->SetOnTerminate(std::move(on_done));
    try {
      worker->Start();
    } catch (...) {
      delete worker;
      throw;
    }
    return worker;
  }

  // Asks the body to stop; bodies test it only between attempts.
  void Terminate();
  bool Terminated() const { return terminated_.load(); }

  int ReturnValue() const { return return_value_.load(); }

  // For a worker that does not free itself: waits, processing UI messages,
  // until its notification has run, and returns its result. Call it on the UI
  // thread.
  int WaitFor();

 protected:
  explicit TransferWorker(StatusCallback on_status);

  // The body. Its result goes through SetReturnValue.
  virtual void Execute() = 0;

  void SetReturnValue(int value) { return_value_.store(value); }

  // For the destructors of derived classes: a worker that does not free
  // itself and is deleted while its body runs is asked to stop and waited
  // for before the members its body uses go.
  void StopAndWait();

  // Hands `text` over to the UI thread and waits until FOnStatus(text) has
  // run there.
  void ReportStatus(const std::string& text);

  // Waits `pause`, or less when a stop is requested meanwhile.
  void Pause(std::chrono::milliseconds pause);

 private:
  static void Run(TransferWorker* worker);

  // The callback that shows status texts, and the text being handed over.
  StatusCallback FOnStatus;
  std::string FStatusText;

  Notification on_terminate_;
  bool free_on_terminate_ = false;
  bool started_ = false;
  bool finished_ = false;  // guarded by the worker list's lock
  std::atomic<bool> terminated_{false};
  std::atomic<int> return_value_{0};
  std::mutex pause_mutex_;
  std::condition_variable pause_cv_;
};

// Asks every running worker to stop.
void RequestStopOfAllWorkers();

// Waits, processing UI messages, until every worker has ended and delivered
// its notification, and joins their threads. Call it on the UI thread.
void WaitForAllWorkers();

// Joins the worker threads that have ended; true when none is left.
bool AllWorkersEnded();

// The number of worker threads not yet joined.
int RunningWorkerCount();

}  // namespace quillo
