#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/format.h"

namespace quillo {

// The caption of every message box that names none.
inline constexpr const char* kDefaultCaption = "Quillo家庭理财 Arden版";

// Shows a modal message box through the current UI host; an empty caption
// means the default caption.
void ShowMsg(const std::string& text, const std::string& caption = "", int flags = 48);

// ShowMsg with a detail below the text: the cause of a failure where the
// message itself has no room for it. An empty detail shows the box alone.
void ShowMsgWithDetail(const std::string& text, const std::string& detail,
                       const std::string& caption = "", int flags = 48);

// ShowMsg with a report behind a "详细信息" button (the final box of a run).
void ShowMsgWithReport(const std::string& text, const std::vector<std::string>& report,
                       const std::string& caption = "", int flags = 48);

// Formats `format` with `args` (see Format) and shows it with ShowMsg.
void ShowMsgFmt(const std::string& format, std::initializer_list<FormatArg> args, int flags = 48,
                const std::string& caption = "");

// Shows `text` under the line "错误编号：<code>" and two carriage returns, the
// first "E_" of `error_code` (letter case ignored) removed. An empty code shows
// `text` alone.
void ShowErrorMsg(const std::string& text, const std::string& error_code,
                  const std::string& caption = "", int flags = 48);

// The message that ShowErrorMsg shows.
std::string ErrorMessageText(const std::string& text, const std::string& error_code);

// A Yes/No question (flags 36); true only for Yes.
bool AskYesNo(const std::string& text, const std::string& caption = "");

}  // namespace quillo
