#!/usr/bin/env bash
# The main job: the demo sync. Installs what is missing, builds the programs,
# lays out a demonstration desktop installation and a folder-backed handheld
# device under demo/ whose book and handheld ledger each hold accounts,
# categories and transactions of their own, and syncs them with
# quillo-sync-cli: first a dry run, then the sync with its change report and
# both ledgers after it, then a second sync that finds nothing to change.
# With a display, it then starts the program on that installation.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

bash scripts/install-deps.sh

build=${QUILLO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLO_BUILD_TESTS=OFF \
  -DQUILLO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
bin="$root/$build/bin"

demo="$root/demo"
export QUILLO_REGISTRY="$demo/registry"   # never the user's own registry
export QUILLO_HOME="$demo/home"           # SyncData.tmp and friends
export QUILLO_DEVICE_ROOT="$demo/device"  # the handheld's storage
install="$demo/install"
book="$install/Data/我的家.lf4"
device_file="$QUILLO_DEVICE_ROOT/My Documents/LARKF.DAT"

# A fresh installation every time: the sync below pairs the book with the
# handheld ledger, and a ledger rebuilt from demo-data would not match it.
rm -rf "$demo"
"$bin/quillo-book" install "$install" >/dev/null
mkdir -p "$QUILLO_HOME" "$(dirname "$device_file")"

section() {
  echo
  echo "== $*"
}

section "The handheld ledger on the device (quillo-handheld build demo-data/handheld.json)"
"$bin/quillo-handheld" build demo-data/handheld.json "$device_file"
"$bin/quillo-handheld" dump "$device_file"

section "The desktop book's own accounts, categories and transactions (quillo-book ledger-apply)"
"$bin/quillo-book" ledger-apply "$book" demo-data/desktop.jsonl >/dev/null
cat demo-data/desktop.jsonl

section "A dry run: what the sync would change; the book and the device stay as they are"
before=$(sha256sum "$device_file")
"$bin/quillo-sync-cli" --book "$book" --accounts all --dry-run
[ "$(sha256sum "$device_file")" = "$before" ] && echo "(the device file is unchanged)"

section "The sync: every account takes part, both ledgers come into step"
"$bin/quillo-sync-cli" --book "$book" --accounts all --report "$demo/report.json"
section "Its change report as JSON ($demo/report.json)"
cat "$demo/report.json"

section "The handheld ledger after the sync"
"$bin/quillo-handheld" dump "$device_file"
section "The desktop ledger after the sync"
"$bin/quillo-book" ledger "$book"

section "A second sync: both ledgers are in step, nothing changes"
second=$("$bin/quillo-sync-cli" --book "$book")
echo "$second"
if ! grep -q "没有需要同步的修改" <<<"$second"; then
  echo "demo: the second sync changed something" >&2
  exit 1
fi

echo
echo "Demo folder: $demo (registry, installation, device, working folder)."
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  echo "Starting quillo-sync on $DISPLAY ..."
  exec "$bin/quillo-sync"
else
  echo "To start the program on a desktop:"
  echo "  QUILLO_REGISTRY='$QUILLO_REGISTRY' QUILLO_HOME='$QUILLO_HOME' QUILLO_DEVICE_ROOT='$QUILLO_DEVICE_ROOT' $bin/quillo-sync"
fi
