#include "ledger_session.h"

#include <filesystem>
#include <stdexcept>

#include "book/book_files.h"

namespace quillo::book_tool {

LedgerSession::LedgerSession(const std::string& book) {
  if (!std::filesystem::is_regular_file(book)) throw std::runtime_error("数据库不存在！");
  // The book file itself, without the workgroup: the tool may work on books
  // outside any installation.
  connect_.OpenConnectionString(PlainConnectionString(book));
  variable_ = &connect_;
  previous_ = CurrentConnection();
  CurrentConnection() = &variable_;
  balances_.Rebuild(&connect_);
  AcctObjBalance() = &balances_;
}

LedgerSession::~LedgerSession() {
  AcctObjBalance() = nullptr;
  if (CurrentConnection() == &variable_) CurrentConnection() = previous_;
  connect_.Close();
}

}  // namespace quillo::book_tool
