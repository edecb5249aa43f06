#!/usr/bin/env bash
# The main job: installs what is missing, builds the programs, lays out a
# demonstration desktop installation and a folder-backed handheld device under
# demo/, puts a handheld ledger on the device, and shows what the pieces do
# with it. With a display, it then starts the program.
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

echo
echo "== The handheld ledger on the device (built from demo-data/handheld.json)"
"$bin/quillo-handheld" build demo-data/handheld.json "$device_file"
"$bin/quillo-handheld" dump "$device_file" | head -40

echo
echo "== Staged into the desktop book, and written back out from the staging tables"
"$bin/quillo-handheld" restage "$book" "$device_file" "$QUILLO_HOME/LARKF.out"
cmp "$device_file" "$QUILLO_HOME/LARKF.out" && echo "identical: every byte survived the round trip"
"$bin/quillo-book" sql "$book" \
  "select ID, Name, Type, Balance from SynAccount order by ID" \
  "select ID, TDate, Sum1, Description from SynTransaction order by ID" \
  "select SysValue as StructureVersion from TBSystem where ID=0"

echo
echo "== One sync run from the command line, every account taking part"
"$bin/quillo-handheld" build demo-data/handheld.json "$device_file"
"$bin/quillo-sync-cli" --book "$book" --accounts all
"$bin/quillo-book" sql "$book" \
  "select PDAID, DesktopID, AcctType from SynAcct" \
  "select Content as SyncStamp from SynSettings where ID=1"

echo
echo "== An old book (structure 4.0) opened the way a run opens it: upgraded to 5.0"
old="$install/Data/旧账簿.lf4"
rm -f "$old" "$install/Data/~\$旧账簿"
"$bin/quillo-book" create --version 4.0 "$old" >/dev/null
"$bin/quillo-book" sql "$old" "select SysValue as StructureVersion from TBSystem where ID=0"
"$bin/quillo-book" open "$old"
"$bin/quillo-book" sql "$old" "select SysValue as StructureVersion from TBSystem where ID=0"

echo
echo "== One sync run: every account takes part, both ledgers come into step"
"$bin/quillo-sync-cli" --book "$book" --accounts all
echo
echo "== The handheld ledger after the sync"
"$bin/quillo-handheld" dump "$device_file"
echo
echo "== The desktop ledger after the sync"
"$bin/quillo-book" ledger "$book"

echo
echo "Demo folder: $demo (registry, installation, device, working folder)."
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  echo "Starting quillo-sync on $DISPLAY ..."
  exec "$bin/quillo-sync"
else
  echo "To start the program on a desktop:"
  echo "  QUILLO_REGISTRY='$QUILLO_REGISTRY' QUILLO_HOME='$QUILLO_HOME' QUILLO_DEVICE_ROOT='$QUILLO_DEVICE_ROOT' $bin/quillo-sync"
fi
