#include "sync/synchronize.h"

#include <cstdio>

#include "platform/messages.h"
#include "platform/path_helpers.h"
#include "platform/paths.h"
#include "platform/ui_host.h"
#include "platform/window_search.h"

namespace quillo {
namespace {

TSynchronize* g_current = nullptr;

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

}  // namespace

TSynchronize::TSynchronize() {
  FRegistry.OpenRoot(RegistryRoot::kCurrentUser);
  FBookName = FRegistry.ReadString(kSyncBookNameValue);
  if (!FileExists(FBookName)) FBookName.clear();
  FPriceFileName.clear();
  FTempFileName = IncludeTrailingBackslash(WorkingFolder()) + kSyncTempFileName;
  DeleteFileIfExists(FTempFileName);
  connect_owner_ = std::make_unique<TDBConnect>();
  FConnect = connect_owner_.get();
  CurrentConnection() = &FConnect;
  FQuery = std::make_unique<TLfQuery>();
}

TSynchronize::~TSynchronize() {
  DeleteFileIfExists(FTempFileName);
  FRegistry.CloseKey();
  FQuery.reset();
  if (CurrentConnection() == &FConnect) CurrentConnection() = nullptr;
  FConnect = nullptr;
  connect_owner_.reset();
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

// The run's entry point. What stands here: the refusal while the desktop
// program holds the book, the busy cursor and the final clean-up that every
// later exit passes through. The steps between them (opening the book,
// staging tables, receive, import, password, pairing, reconciliation, export,
// send) are not built yet, so the run ends as failed without touching the
// book or the device.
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

  // Final clean-up, the one way out of a run once the cursor has changed.
  if (result == 0) {
    DoStatus("数据同步完成");
    ShowMsg("数据同步完成！");
  } else {
    DoStatus("同步失败");
  }
  ui.SetBusyCursor(false);
  return result;
}

TSynchronize* CurrentSynchronize() {
  return g_current;
}

void SetCurrentSynchronize(TSynchronize* sync) {
  g_current = sync;
}

}  // namespace quillo
