#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it: the files it
# installs, the dependencies it declares, lintian finds no error, and the
# installed programs, menu entry and metadata work from the unpacked tree.
#   check_package.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2

for tool in dpkg-deb lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  exit 1
}
debs=("$work"/out/quillo-sync_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no package made"; cat "$work/cpack.log"; exit 1; }
echo "package: $(basename "$deb")"

fail() { echo "FAILED: $*"; exit 1; }

# --- the files ----------------------------------------------------------------
dpkg-deb --contents "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/contents"
app=example.quillo.sync
expected=(
  /usr/bin/quillo-sync
  /usr/bin/quillo-book
  /usr/bin/quillo-handheld
  /usr/bin/quillo-sync-cli
  "/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)/quillo-sync/libquillo-rapi.so"
  /usr/share/applications/$app.desktop
  /usr/share/metainfo/$app.metainfo.xml
  /usr/share/icons/hicolor/scalable/apps/$app.svg
  /usr/share/man/man1/quillo-sync.1.gz
  /usr/share/man/man1/quillo-book.1.gz
  /usr/share/man/man1/quillo-handheld.1.gz
  /usr/share/man/man1/quillo-sync-cli.1.gz
  /usr/share/doc/quillo-sync/copyright
  /usr/share/doc/quillo-sync/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("/usr/share/icons/hicolor/${size}x${size}/apps/$app.png")
done
for path in "${expected[@]}"; do
  grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
# Every program in the package has its man page.
while read -r program; do
  grep -qxF "/usr/share/man/man1/$(basename "$program").1.gz" "$work/contents" ||
    fail "$program has no man page"
done < <(grep '^/usr/bin/.' "$work/contents")
# Nothing of the build's own: no tests, no screenshot tool, no static libraries.
if grep -E '_tests$|screenshots|\.a$|/usr/local/' "$work/contents"; then
  fail "the package holds files of the build"
fi

# --- the control fields ---------------------------------------------------------
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libqt6widgets6 libsqlite3-0 libpugixml1v5 qt6-qpa-plugins fonts-arphic-uming; do
  grep -qw -- "$needed" <<<"$depends" || fail "Depends does not name $needed"
done
[ -n "$(dpkg-deb --field "$deb" Description | sed -n 2p)" ] || fail "no long description"

# --- lintian ------------------------------------------------------------------
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E: ' "$work/lintian.log"; then
  fail "lintian reports errors"
fi

# --- the unpacked tree ------------------------------------------------------------
dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$app.desktop" ||
  fail "the menu entry does not validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the metadata does not validate"
grep -qx "Icon=$app" "$work/root/usr/share/applications/$app.desktop" ||
  fail "the menu entry names another icon"
grep -qx "Exec=quillo-sync" "$work/root/usr/share/applications/$app.desktop" ||
  fail "the menu entry starts another program"
# The programs run from where they are installed.
for program in quillo-book quillo-handheld quillo-sync-cli; do
  "$work/root/usr/bin/$program" --help | cmp -s - "$source/tools/$program/help.txt" ||
    fail "the installed $program's help differs from its text"
done
# A whole sync with the installed programs: the run finds the device library
# in the package's library folder, relative to the program.
bin=$work/root/usr/bin
sandbox=$work/sandbox
mkdir -p "$sandbox/home" "$sandbox/run" "$sandbox/tmp" "$sandbox/device/My Documents"
cat >"$sandbox/ledger.json" <<'JSON'
{"version": 305419897, "syncStamp": "2026-11-30T21:15:42.250",
 "lastIds": {"categories": 1, "accounts": 1, "transactions": 1},
 "categories": [{"id": 65536, "name": "餐饮", "type": 1}],
 "accounts": [{"id": 1, "name": "现金", "type": 1, "balance": 1250.5}],
 "transactions": [{"id": 1, "tDate": "2026-11-02", "updateTime": "2026-11-02T08:30:00.000",
                   "acct1": 1, "cate": 1, "sum1": 12.5, "tType": 1, "description": "早餐"}]}
JSON
(
  export QUILLO_REGISTRY=$sandbox/registry QUILLO_HOME=$sandbox/home
  export XDG_RUNTIME_DIR=$sandbox/run TMPDIR=$sandbox/tmp QUILLO_DEVICE_ROOT=$sandbox/device
  unset QUILLO_RAPI_LIBRARY DISPLAY
  "$bin/quillo-book" install "$sandbox/install" >/dev/null
  "$bin/quillo-handheld" build "$sandbox/ledger.json" "$sandbox/device/My Documents/LARKF.DAT"
  "$bin/quillo-sync-cli" --book "$sandbox/install/Data/我的家.lf4" --accounts all
) >"$work/run.log" 2>&1 || {
  cat "$work/run.log"
  fail "a sync with the installed programs failed"
}
# The run's last box, then the heading of its report.
grep -x -B1 "详细信息：" "$work/run.log" | head -n 1 | grep -qx "数据同步完成！" || {
  cat "$work/run.log"
  fail "the installed programs' sync did not finish"
}
echo "package checked: $(wc -l <"$work/contents") entries, a sync ran with the installed programs"
