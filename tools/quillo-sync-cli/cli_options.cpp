/*
 * Turns the arguments after the program name into CliOptions and supplies the help text. Each
 * argument is split into a name and an optional inline value. Small helpers then read a value from
 * after "=" or from the next argument, demand a non-empty path, or refuse a value for a flag.
 * Checks that span several options run only after the loop, so their outcome does not depend on
 * argument order.
 */
#include "cli_options.h"

#include "tool_help_text.h"

namespace quillo::sync_cli {
namespace {

// Splits "--name=value" into its parts; a plain "--name" has no value.
void SplitOption(const std::string& arg, std::string& name, std::optional<std::string>& value) {
  const std::size_t equals = arg.find('=');
  // Only arguments starting with "--" are split, so "-h=1" stays whole and is rejected as unknown;
  // the first "=" splits, so "--book=a=b" gets the value "a=b".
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
      // Consumes the next argument whatever it is and moves the loop index past it, so "--book
      // --dry-run" takes "--dry-run" as the book.
      out = args[++i];
      return true;
    };
    auto path = [&](std::string& out) {
      if (!value(out)) return false;
      // Rejects an empty path, whether given as "--book=" or as an empty next argument.
      if (!out.empty()) return true;
      error = name + " needs a path";
      return false;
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
      if (!path(text)) return false;
      // A later --book replaces an earlier one; --price-file, --answer and --report behave the
      // same way.
      options.book = text;
    } else if (name == "--password") {
      if (!value(text)) return false;
      // Every --password is kept, in the order given.
      options.passwords.push_back(text);
    } else if (name == "--accounts") {
      if (!value(text)) return false;
      // Checked only after the value is read, so a second --accounts that has no value reports the
      // missing value instead.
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
    } else if (name == "--dry-run") {
      if (!flag()) return false;
      options.dry_run = true;
    } else if (name == "--report") {
      if (!path(text)) return false;
      options.report_file = text;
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
  // Named accounts replace the default kAsListed ticks; they cannot clash with --accounts, which
  // was rejected above.
  if (!options.accounts.empty()) options.ticks = ScriptedUiHost::PairingTicks::kNamed;
  return true;
}

const char* HelpText() {
  return kToolHelpText;
}

}  // namespace quillo::sync_cli
