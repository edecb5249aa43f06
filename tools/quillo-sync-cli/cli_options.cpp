#include "cli_options.h"

namespace quillo::sync_cli {
namespace {

// Splits "--name=value" into its parts; a plain "--name" has no value.
void SplitOption(const std::string& arg, std::string& name, std::optional<std::string>& value) {
  const std::size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    name = arg.substr(0, equals);
    value = arg.substr(equals + 1);
  } else {
    name = arg;
    value.reset();
  }
}

}  // namespace

bool ParseCliOptions(const std::vector<std::string>& args, CliOptions& options,
                     std::string& error) {
  bool accounts_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> inline_value;
    SplitOption(args[i], name, inline_value);
    // The value of an option that takes one: after "=" or the next argument.
    auto value = [&](std::string& out) {
      if (inline_value) {
        out = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto flag = [&] {
      if (!inline_value) return true;
      error = name + " takes no value";
      return false;
    };

    std::string text;
    if (name == "--help" || name == "-h") {
      if (!flag()) return false;
      options.help = true;
    } else if (name == "--book") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "--book needs a path";
        return false;
      }
      options.book = text;
    } else if (name == "--password") {
      if (!value(text)) return false;
      options.passwords.push_back(text);
    } else if (name == "--accounts") {
      if (!value(text)) return false;
      if (accounts_given) {
        error = "--accounts is given twice";
        return false;
      }
      accounts_given = true;
      if (text == "all") {
        options.ticks = ScriptedUiHost::PairingTicks::kAll;
      } else if (text == "paired") {
        options.ticks = ScriptedUiHost::PairingTicks::kAsListed;
      } else if (text == "none") {
        options.ticks = ScriptedUiHost::PairingTicks::kNone;
      } else {
        error = "--accounts takes all, paired or none, not '" + text + "'";
        return false;
      }
    } else if (name == "--account") {
      if (!value(text)) return false;
      options.accounts.push_back(text);
    } else if (name == "--price-file") {
      if (!value(text)) return false;
      options.price_file = text;
    } else if (name == "--answer") {
      if (!value(text)) return false;
      if (text != "yes" && text != "no") {
        error = "--answer takes yes or no, not '" + text + "'";
        return false;
      }
      options.answer_yes = text == "yes";
    } else if (name == "--cancel") {
      if (!flag()) return false;
      options.cancel = true;
    } else {
      error = "unknown argument '" + args[i] + "'";
      return false;
    }
  }
  if (accounts_given && !options.accounts.empty()) {
    error = "--accounts and --account cannot be used together";
    return false;
  }
  if (options.cancel && (accounts_given || !options.accounts.empty())) {
    error = "--cancel cannot be used with --accounts or --account";
    return false;
  }
  if (!options.accounts.empty()) options.ticks = ScriptedUiHost::PairingTicks::kNamed;
  return true;
}

const char* HelpText() {
  return R"(usage: quillo-sync-cli [OPTIONS]

Runs one sync of the desktop book with the handheld ledger on the device,
without windows: the same run as the sync button of quillo-sync, with the
dialogs answered from the options below.

Options:
  --book PATH          Store PATH as the book to sync ("SyncBookName"), as the
                       book dialog does, then run. Without it the stored book
                       is used. No book that exists: "指定账簿不存在！", exit 1.
  --password TEXT      The answer to the next handheld password prompt.
                       Repeatable, used in order; a prompt with no answer left
                       is cancelled.
  --accounts WHICH     The ticks of the account pairing dialog: all (every
                       line), paired (the lines it ticks by itself; the
                       default) or none.
  --account NAME       Tick the line named NAME (exactly) instead. Repeatable.
                       A name that is no line of the list fails the run,
                       naming it, and the book is left as it was.
  --price-file PATH    Tick the dialog's closing-price option and choose PATH
                       (a .txt or .xml closing-price file).
  --answer yes|no      The answer to the account questions of the
                       reconciliation (default no).
  --cancel             Cancel the account pairing dialog (cannot be combined
                       with --accounts or --account).
  -h, --help           Show this text and exit.

Output: every status text and every message box on standard output, one line
each (a line break inside a text is printed as a space); errors on standard
error.

Exit status: 0 when the run succeeded, 1 when it failed (or did not start),
2 for a usage error.

Environment, as for quillo-sync:
  QUILLO_REGISTRY      folder of the registry hives (the desktop program's
                       installation and "SyncBookName")
  QUILLO_HOME          working folder ("SyncData.tmp", "XMLConvert.txt")
  QUILLO_DEVICE_ROOT   the folder that is the device's storage
  QUILLO_RAPI_LIBRARY  the device library to load (default libquillo-rapi.so
                       beside the program)
)";
}

}  // namespace quillo::sync_cli
