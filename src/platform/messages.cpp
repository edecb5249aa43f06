/*
 * Shows modal message boxes through the current UI host and puts in the default caption when the
 * caller gives none. The error and formatted variants build their text first and pass it on to
 * ShowMsg.
 */
#include "platform/messages.h"

#include "platform/ui_host.h"

namespace quillo {

void ShowMsg(const std::string& text, const std::string& caption, int flags) {
  CurrentUiHost().MessageBox(text, caption.empty() ? kDefaultCaption : caption, flags);
}

void ShowMsgWithDetail(const std::string& text, const std::string& detail,
                       const std::string& caption, int flags) {
  const std::string shown = caption.empty() ? kDefaultCaption : caption;
  // An empty detail uses the plain MessageBox call.
  if (detail.empty()) {
    CurrentUiHost().MessageBox(text, shown, flags);
  } else {
    CurrentUiHost().MessageBoxWithDetail(text, shown, flags, detail);
  }
}

void ShowMsgWithReport(const std::string& text, const std::vector<std::string>& report,
                       const std::string& caption, int flags) {
  CurrentUiHost().MessageBoxWithReport(text, caption.empty() ? kDefaultCaption : caption, flags,
                                       report);
}

void ShowMsgFmt(const std::string& format, std::initializer_list<FormatArg> args, int flags,
                const std::string& caption) {
  ShowMsg(Format(format, args), caption, flags);
}

std::string ErrorMessageText(const std::string& text, const std::string& error_code) {
  if (error_code.empty()) return text;
  std::string code = error_code;
  // Only the first "E_" pair, with E in either letter case, is removed: "E_1203" becomes "1203"
  // and "XE_9" becomes "X9". The test i + 1 < size keeps code[i + 1] inside the text.
  for (std::size_t i = 0; i + 1 < code.size(); ++i) {
    if ((code[i] == 'E' || code[i] == 'e') && code[i + 1] == '_') {
      code.erase(i, 2);
      break;
    }
  }
  return Format("错误编号：%s", {code}) + "\r\r" + text;
}

void ShowErrorMsg(const std::string& text, const std::string& error_code,
                  const std::string& caption, int flags) {
  ShowMsg(ErrorMessageText(text, error_code), caption, flags);
}

bool AskYesNo(const std::string& text, const std::string& caption) {
  // Any result other than kIdYes gives false.
  return CurrentUiHost().MessageBox(text, caption.empty() ? kDefaultCaption : caption,
                                    kMbYesNo | kMbIconQuestion) == kIdYes;
}

}  // namespace quillo
