#!/usr/bin/env bash
# A program's --help prints its help text exactly, and the man page made from
# that text renders without a warning.
#   check_help.sh PROGRAM|- HELP_TEXT MAN_PAGE_GZ
# With "-" for PROGRAM only the man page is checked (a program without --help).
set -euo pipefail
program=$1 help=$2 page=$3

if [ "$program" != - ]; then
  actual=$(mktemp)
  trap 'rm -f "$actual"' EXIT
  "$program" --help >"$actual"
  if ! cmp -s "$help" "$actual"; then
    echo "$program --help differs from $help:"
    diff -u "$help" "$actual" || true
    exit 1
  fi
  # A usage error points at --help.
  if "$program" >/dev/null 2>"$actual"; then
    echo "$program without arguments succeeded"
    exit 1
  fi
  grep -q -- "--help" "$actual" || { echo "$program's usage error does not name --help"; exit 1; }
fi

if ! command -v man >/dev/null; then
  echo "man is not installed (scripts/install-deps.sh installs it): the page was not rendered"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
  echo "$page renders with warnings:"
  echo "$warnings"
  exit 1
fi
rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | col -b)
for section in NAME SYNOPSIS DESCRIPTION; do
  grep -q "^$section" <<<"$rendered" || { echo "$page has no $section section"; exit 1; }
done
# Every item of the help text (a line indented by two spaces) is in the page.
while IFS= read -r term; do
  grep -qF -- "$term" <<<"$rendered" || { echo "$page lacks \"$term\""; exit 1; }
done < <(sed -n 's/^  \([^ ].*\)$/\1/p' "$help")
echo "$(basename "$page"): help text and man page agree"
