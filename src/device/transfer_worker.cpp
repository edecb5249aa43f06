#include "device/transfer_worker.h"

#include <list>
#include <thread>
#include <utility>

#include "platform/ui_host.h"

namespace quillo {
namespace {

// How long one pass of a waiting loop on the UI thread waits for a hand-over.
constexpr int kPumpMs = 50;

struct WorkerThread {
  std::thread thread;
  std::thread::id id;
  bool ended = false;
};

// The process-wide list of worker threads. Left alive at exit on purpose: the
// program joins its workers through CloseDeviceLink before it ends, and a
// list destroyed at exit must not meet a thread still running.
struct WorkerList {
  std::mutex mutex;
  std::list<TransferWorker*> live;  // workers whose thread has not let go of them
  std::list<WorkerThread> threads;
};

WorkerList& Workers() {
  static auto* list = new WorkerList;
  return *list;
}

// Joins the threads that have ended. Never called on a worker thread.
void JoinEnded() {
  std::list<WorkerThread> ended;
  {
    WorkerList& list = Workers();
    std::lock_guard lock(list.mutex);
    for (auto it = list.threads.begin(); it != list.threads.end();) {
      auto next = std::next(it);
      if (it->ended) ended.splice(ended.end(), list.threads, it);
      it = next;
    }
  }
  for (WorkerThread& t : ended) t.thread.join();
}

}  // namespace

TransferWorker::TransferWorker(StatusCallback on_status) : FOnStatus(std::move(on_status)) {}

TransferWorker::~TransferWorker() {
  StopAndWait();
}

void TransferWorker::StopAndWait() {
  // A worker that frees itself is deleted by its own thread after it let go
  // of it; any other one may be deleted by its creator at any time.
  if (started_ && !free_on_terminate_) {
    Terminate();
    WaitFor();
  }
}

void TransferWorker::SetOnTerminate(Notification notification) {
  on_terminate_ = std::move(notification);
}

void TransferWorker::SetFreeOnTerminate(bool free_on_terminate) {
  free_on_terminate_ = free_on_terminate;
}

void TransferWorker::Start() {
  if (started_) return;
  JoinEnded();
  WorkerList& list = Workers();
  std::lock_guard lock(list.mutex);
  started_ = true;
  list.live.push_back(this);
  try {
    WorkerThread entry;
    entry.thread = std::thread(&TransferWorker::Run, this);
    entry.id = entry.thread.get_id();
    list.threads.push_back(std::move(entry));
  } catch (...) {
    list.live.remove(this);
    started_ = false;
    throw;
  }
}

void TransferWorker::Terminate() {
  {
    std::lock_guard lock(pause_mutex_);
    terminated_.store(true);
  }
  pause_cv_.notify_all();
}

int TransferWorker::WaitFor() {
  WorkerList& list = Workers();
  for (;;) {
    {
      std::lock_guard lock(list.mutex);
      if (!started_ || finished_) break;
    }
    CurrentUiHost().WaitForMessages(kPumpMs);
  }
  JoinEnded();
  return ReturnValue();
}

void TransferWorker::ReportStatus(const std::string& text) {
  FStatusText = text;
  CurrentUiHost().RunOnUiThread([this] {
    // What the UI does with a status text must not leave the worker waiting
    // for a hand-over that never completes.
    try {
      if (FOnStatus) FOnStatus(FStatusText);
    } catch (...) {
    }
  });
}

void TransferWorker::Pause(std::chrono::milliseconds pause) {
  std::unique_lock lock(pause_mutex_);
  pause_cv_.wait_for(lock, pause, [this] { return terminated_.load(); });
}

void TransferWorker::Run(TransferWorker* worker) {
  try {
    worker->Execute();
  } catch (...) {
    // A body that ends by an error keeps the result it had (0 unless set).
  }
  const int result = worker->ReturnValue();
  try {
    if (worker->on_terminate_) {
      CurrentUiHost().RunOnUiThread([worker, result] {
        try {
          worker->on_terminate_(*worker, result);
        } catch (...) {
        }
      });
    }
  } catch (...) {
  }

  WorkerList& list = Workers();
  bool free_worker = false;
  {
    std::lock_guard lock(list.mutex);
    list.live.remove(worker);
    worker->finished_ = true;
    free_worker = worker->free_on_terminate_;
  }
  // From here on the creator of a worker that does not free itself may
  // delete it at any moment: touch it no more.
  if (free_worker) delete worker;
  {
    std::lock_guard lock(list.mutex);
    const auto self = std::this_thread::get_id();
    for (WorkerThread& t : list.threads) {
      if (t.id == self) t.ended = true;
    }
  }
}

void RequestStopOfAllWorkers() {
  WorkerList& list = Workers();
  std::lock_guard lock(list.mutex);
  for (TransferWorker* worker : list.live) worker->Terminate();
}

void WaitForAllWorkers() {
  WorkerList& list = Workers();
  for (;;) {
    JoinEnded();
    {
      std::lock_guard lock(list.mutex);
      if (list.threads.empty()) return;
    }
    CurrentUiHost().WaitForMessages(kPumpMs);
  }
}

bool AllWorkersEnded() {
  JoinEnded();
  return RunningWorkerCount() == 0;
}

int RunningWorkerCount() {
  WorkerList& list = Workers();
  std::lock_guard lock(list.mutex);
  return static_cast<int>(list.threads.size());
}

}  // namespace quillo
