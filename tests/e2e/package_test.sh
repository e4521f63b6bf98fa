#!/usr/bin/env bash
# The Debian package from end to end: builds it with cpack from the program's build folder,
# checks its contents, launcher, software-centre entry, manual page and lintian's verdict,
# installs it, prints with the installed game (which loads its print module), starts it in an X
# server of its own, leaves it through its menu, removes the package and checks that nothing of
# it is left behind.
# Usage: package_test.sh PATH/TO/BUILD/sumbrix
. "$(dirname "$0")/e2e_lib.sh"
e2e_init package_test "${1:-}"
prog=$PROG
build=$(dirname "$prog")
app_id=io.github.sumbrix.Sumbrix
icon_sizes=(16 32 48 64 128 256)

work=$E2E_WORK
chmod 755 "$work" # apt reads the package as its own unprivileged user
SUDO=""
installed_here=0
purge_if_installed_here() {
    if [ "$installed_here" = 1 ]; then
        $SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq sumbrix >/dev/null 2>&1 || true
    fi
}
e2e_on_cleanup purge_if_installed_here

fail() { e2e_fail "$@"; }
step() { e2e_step "$@"; }

# --- build ---------------------------------------------------------------------------------
step "building the package with cpack"
if ! (cd "$build" && cpack -G DEB -B "$work/cpack") >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not build the package"
fi
debs=("$work"/cpack/sumbrix_*.deb)
{ [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ]; } || fail "expected one sumbrix_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# --- contents ------------------------------------------------------------------------------
step "checking the package's files and fields"
dpkg-deb -x "$deb" "$work/root"
want=(
    usr/games/sumbrix
    "usr/share/applications/$app_id.desktop"
    "usr/share/metainfo/$app_id.metainfo.xml"
    usr/share/man/man6/sumbrix.6.gz
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/doc/sumbrix/copyright
    usr/share/doc/sumbrix/changelog.gz
)
for size in "${icon_sizes[@]}"; do want+=("usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"); done
# The print module, in the program's private folder of the architecture's library folder.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || gcc -print-multiarch)
print_module=usr/lib/$multiarch/sumbrix/sumbrix-print.so
want+=("$print_module")
for f in "${want[@]}"; do [ -f "$work/root/$f" ] || fail "the package lacks /$f"; done
[ -x "$work/root/usr/games/sumbrix" ] || fail "/usr/games/sumbrix is not executable"
# The program starts without Qt PrintSupport; the module links it and loads it when printing.
readelf -d "$work/root/usr/games/sumbrix" | grep -q 'NEEDED.*libQt6PrintSupport' &&
    fail "/usr/games/sumbrix links Qt PrintSupport itself"
readelf -d "$work/root/$print_module" | grep -q 'NEEDED.*libQt6PrintSupport' ||
    fail "/$print_module does not link Qt PrintSupport"

for size in "${icon_sizes[@]}"; do
    got=$(identify -format '%wx%h' "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
    [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '<svg' "$work/root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" || fail "the scalable icon is no SVG"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
# The package names of a relation field, one a line, without versions or alternatives.
names() { tr ',|' '\n\n' <<<"$1" | sed -E 's/^ *//; s/[ (].*//' | sed '/^$/d'; }
# Depends is the libraries (from dpkg-shlibdeps, whatever the program links) and the three faces
# the game draws with first, nothing else: no fallback face, print server or test tool.
faces=(fonts-open-sans fonts-urw-base35 fonts-liberation2)
for p in "${faces[@]}" libqt6widgets6 libqt6printsupport6 libsdl2-2.0-0; do
    names "$depends" | grep -qx "$p" || fail "Depends does not name $p"
done
extra=$(names "$depends" | grep -v '^lib' | grep -vxF -f <(printf '%s\n' "${faces[@]}")) || true
[ -z "$extra" ] || fail "Depends names more than libraries and the game's faces: $(echo $extra)"
for p in fonts-roboto-unhinted fonts-dejavu-extra qt6-wayland; do
    names "$recommends" | grep -qx "$p" || fail "Recommends does not name $p"
done

# --- validators ----------------------------------------------------------------------------
step "desktop-file-validate"
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop" || fail "the launcher is not valid"
grep -qx "Icon=$app_id" "$work/root/usr/share/applications/$app_id.desktop" || fail "the launcher's icon is not $app_id"

step "appstreamcli validate --no-net"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the software-centre entry is not valid"
grep -q "<id>$app_id</id>" "$work/root/usr/share/metainfo/$app_id.metainfo.xml" || fail "the metainfo id is not $app_id"

step "the manual page"
man_warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man6/sumbrix.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page gives warnings: $man_warnings"

step "lintian (errors fail, warnings are shown)"
lintian --allow-root --fail-on error --display-info "$deb" || fail "lintian reports errors"

# --- install, start, remove ----------------------------------------------------------------
if [ "$(id -u)" -ne 0 ]; then
    if sudo -n true 2>/dev/null; then
        SUDO="sudo -n"
    else
        e2e_skip "needs root or passwordless sudo" "installing, starting and removing the package (its build, contents and checks passed)"
    fi
fi
# The package is installed system-wide: a run from another checkout on this machine waits for
# this one to have removed it again, instead of finding it installed or having it removed under it.
lock=/tmp/sumbrix-package-test.lock
[ -e "$lock" ] || (umask 022 && : >>"$lock")
exec 9<"$lock"
flock -w 900 9 || fail "another package test has held $lock for 15 minutes"
if dpkg-query -W -f='${Status}' sumbrix 2>/dev/null | grep -q 'install ok installed'; then
    e2e_skip "sumbrix is installed here" "not replacing and removing the installed package (its build, contents and checks passed)"
fi

step "installing with apt-get"
installed_here=1
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get could not install the package"; }
dpkg-query -L sumbrix >"$work/files"
# The launcher's command, found as a desktop session finds it: on Debian's PATH for users
# (root's PATH has no games folder).
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
game=$(PATH=$user_path command -v "${exec_line%% *}") || fail "the launcher's command '$exec_line' is not on the PATH"
[ "$game" = /usr/games/sumbrix ] || fail "the launcher's command is $game, not /usr/games/sumbrix"
version=$("$game" --version 2>&1) || fail "sumbrix --version failed: $version"
# The installed program is this build's: its version line names 1.0.0.1 and Version D509.
{ grep -q '1\.0\.0\.1' <<<"$version" && grep -q 'Version D509' <<<"$version"; } ||
    fail "sumbrix --version printed '$version', not version 1.0.0.1, Version D509"

step "printing with the installed game: it finds its print module"
# No print server, so the page goes to the PDF file in the documents folder of a home of its own.
print_home="$work/print-home"
mkdir -p "$print_home"
echo anything >"$work/instructions.txt"
status=0
(cd "$work" && env -u XDG_CONFIG_HOME -u XDG_DOCUMENTS_DIR HOME="$print_home" CUPS_SERVER="$work/no-cups.sock" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$game" --print instructions.txt) \
    >"$work/print.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/print.log" >&2; fail "the installed game's --print left with status $status"; }
[ -s "$print_home/Documents/Sumbrix instructions.pdf" ] || fail "the installed game printed no PDF file"

step "starting the installed game in its own Xvfb"
e2e_xvfb 1280x1024
PROG=$game # the installed program, not the build's
e2e_game
e2e_window
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on its own after showing its window"
wid=$WID
colours=$(import -window "$wid" png:- | identify -format '%k' -)
[ "$colours" -gt 4 ] || fail "the game's window shows only $colours colours: the board was not drawn"
echo "window $wid, $colours colours on it"

step "leaving through File > Exit"
xdotool windowfocus --sync "$wid"
xdotool key --clearmodifiers alt+f
e2e_wait 5 e2e_other_window || fail "Alt+F opened no menu"
xdotool key --clearmodifiers x
e2e_wait_exit "$GAME_PID" 15
[ "$E2E_STATUS" -eq 0 ] || fail "the game left with status $E2E_STATUS"

step "removing the package"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 sumbrix \
    >"$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log" >&2; fail "apt-get could not remove the package"; }
installed_here=0
if dpkg-query -W -f='${Status}' sumbrix 2>/dev/null | grep -Eq 'ok (installed|unpacked|half-|config-files)'; then
    fail "dpkg still lists sumbrix: $(dpkg-query -W -f='${Status}' sumbrix)"
fi
left=()
while read -r path; do
    # Folders that other packages share, such as /usr/share/applications, stay.
    if [ -n "$path" ] && [ ! -d "$path" ] && { [ -e "$path" ] || [ -L "$path" ]; }; then
        left+=("$path")
    fi
done <"$work/files"
if [ -d /usr/share/doc/sumbrix ]; then left+=(/usr/share/doc/sumbrix); fi
[ ${#left[@]} -eq 0 ] || fail "files left behind after removal: ${left[*]}"
if PATH=$user_path command -v sumbrix >/dev/null; then fail "sumbrix is still on the PATH after removal"; fi

echo "package_test: OK"
