#!/bin/sh
# Builds the Windows release zips (scripts/package-windows.sh) and checks them:
#   tests/windows/check-release.sh LINUX_BUILD
# - each holds Norvane.exe (where the build has it), norvane-wake.exe, README.txt and LICENSE.txt
#   (Windows' line ends), and nothing else;
# - each program is of its machine type (x86-64, i386), imports only DLLs of Windows itself and
#   carries the version resource, read back as Norvane reads it (LINUX_BUILD/release_program_check);
#   Norvane.exe also the icon at its five sizes and the manifest of a program with windows;
# - a second build, every object and program made again, gives the same bytes;
# - signed with the test maker's key, the programs pass the updater's own signature check;
# - the shipped norvane-wake.exe under wine64 sends the same 102 bytes as Debian's wakeonlan, inside
#   a network namespace of its own, to 127.0.0.1.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
check=$1/release_program_check
fixtures=$root/tests/fixtures/authenticode
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "check-release: $*" >&2
    exit 1
}

# The programs' version, 1.0.0.31, as the version interface shows it: "1.00 (build 31)".
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$root/build-windows-x64/CMakeCache.txt")
version_text=$(echo "$version" | awk -F. '{ printf "%s.%s%s (build %s)", $1, $2, $3, $4 }')
# The system's own DLLs (msvcrt.dll is Windows' C runtime, part of every Windows since 2000).
system_dlls="advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll crypt32.dll gdi32.dll iphlpapi.dll kernel32.dll
msvcrt.dll ole32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winhttp.dll wininet.dll
ws2_32.dll wintrust.dll"

names() {
    python3 -c 'import sys, zipfile; print(" ".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$1"
}

check_program() {
    program=$1
    machine=$2
    objdump=$3
    "$objdump" -f "$program" | grep -q "architecture: $machine," || fail "$program is not $machine"
    imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
    for dll in $imports; do
        case " $(echo "$system_dlls" | tr '\n' ' ') " in
        *" $dll "*) ;;
        *) fail "$program imports $dll, which is not Windows' own" ;;
        esac
    done
    [ "$("$check" version "$program")" = "$version_text" ] || fail "$program does not read as version $version_text"
    wrestool -x --raw -t 24 "$program" >"$work/manifest"
    grep -q 'level="asInvoker"' "$work/manifest" || fail "$program has no manifest that runs it as the user"
    echo "$(basename "$program") ($machine): version $version_text, imports $(echo "$imports" | tr '\n' ' ')"
}

check_window_resources() {
    program=$1
    wrestool -x -t 14 "$program" >"$work/icon.ico"
    sizes=$(icotool -l "$work/icon.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ' | sed 's/ $//')
    [ "$sizes" = "16 24 32 48 256" ] || fail "$program has the icon at ${sizes:-no} sizes, not 16 24 32 48 256"
    wrestool -x --raw -t 24 "$program" >"$work/manifest"
    for part in PerMonitorV2 true/pm Microsoft.Windows.Common-Controls; do
        grep -q "$part" "$work/manifest" || fail "$program's manifest lacks $part"
    done
    echo "$(basename "$program"): the icon at $sizes px, visual styles, per-monitor DPI awareness"
}

echo "check-release: first build"
"$root/scripts/package-windows.sh" -o "$work/first" >/dev/null
# Norvane.exe wherever the build has the window.
programs="norvane-wake.exe"
if ninja -C "$root/build-windows-x64" -t query Norvane.exe >/dev/null 2>&1; then
    programs="Norvane.exe $programs"
fi
expected="$programs README.txt LICENSE.txt"
for bits in 64 32; do
    zip=$work/first/Norvane-$version-win$bits.zip
    [ "$(names "$zip")" = "$expected" ] || fail "$(basename "$zip") holds $(names "$zip"), not $expected"
    mkdir "$work/win$bits"
    python3 -m zipfile -e "$zip" "$work/win$bits"
    for text in README.txt LICENSE.txt; do
        awk '!/\r$/ { bad = 1 } END { exit bad }' "$work/win$bits/$text" || fail "$text in $zip has lines without CR LF"
    done
done
for exe in $programs; do
    check_program "$work/win64/$exe" i386:x86-64 x86_64-w64-mingw32-objdump
    check_program "$work/win32/$exe" i386 i686-w64-mingw32-objdump
done
case $programs in
Norvane.exe*)
    check_window_resources "$work/win64/Norvane.exe"
    check_window_resources "$work/win32/Norvane.exe"
    ;;
esac

echo "check-release: second build, every object and program made again"
for arch in x64 x86; do
    # shellcheck disable=SC2086
    ninja -C "$root/build-windows-$arch" -t clean $programs >/dev/null
done
"$root/scripts/package-windows.sh" -o "$work/second" >/dev/null
for bits in 64 32; do
    zip=Norvane-$version-win$bits.zip
    cmp "$work/first/$zip" "$work/second/$zip" || fail "a second build of $zip gave other bytes"
    echo "$zip: the same $(wc -c <"$work/first/$zip") bytes from a second build"
done

echo "check-release: signed with the test maker's key"
cat "$fixtures/test-signer.pem" "$fixtures/test-ca.pem" >"$work/chain.pem"
"$root/scripts/package-windows.sh" -o "$work/signed" --sign-key "$fixtures/test-signer.key" \
    --sign-cert "$work/chain.pem" >/dev/null
for bits in 64 32; do
    mkdir "$work/signed$bits"
    python3 -m zipfile -e "$work/signed/Norvane-$version-win$bits.zip" "$work/signed$bits"
    for exe in $programs; do
        "$check" signature "$work/signed$bits/$exe" "$(cat "$fixtures/test-ca.sha256")" \
            "$(cat "$fixtures/test-signer.subject")" || fail "the updater check refuses the signed $bits-bit $exe"
    done
    echo "win$bits: $programs signed, and accepted by the updater's signature check"
done

# The same bytes as wakeonlan, caught on 127.0.0.1:9 inside the test namespace.
"$root/tests/harness/netns-run.sh" sh -c '
    set -e
    python3 -c "
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((\"127.0.0.1\", 9))
open(sys.argv[1] + \"/ready\", \"w\").close()
s.settimeout(60)
for name in (\"norvane\", \"wakeonlan\"):
    data, _ = s.recvfrom(2048)
    open(sys.argv[1] + \"/\" + name, \"wb\").write(data)
" "$2" &
    receiver=$!
    tries=0
    while [ ! -f "$2/ready" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { echo "check-release: the receiver did not start" >&2; exit 1; }
        sleep 0.1
    done
    "$1/tests/harness/wine-run.sh" "$3" "$2/win64/norvane-wake.exe" --mac 0A-1B-2C-3D-4E-5F --to 127.0.0.1
    wakeonlan -i 127.0.0.1 0A:1B:2C:3D:4E:5F >/dev/null
    wait "$receiver"
    WINEPREFIX="$3" /usr/lib/wine/wineserver -w
' check-release "$root" "$work" "$root/build-windows-x64/wine"
if ! cmp -s "$work/norvane" "$work/wakeonlan" || [ "$(wc -c <"$work/norvane")" -ne 102 ]; then
    fail "the shipped norvane-wake.exe under wine64 did not send what wakeonlan sends"
fi
echo "norvane-wake.exe under wine64: the same 102 bytes as wakeonlan"

# The shipped window, unpacked into "Stiahnuté": its title, a ticked item woken with the same bytes
# as wakeonlan, and its lists in "Data" beside it; driven from outside on a virtual display.
case $programs in
Norvane.exe*)
    driver=$root/build-windows-x64/release_window_driver.exe
    [ -f "$driver" ] || fail "$driver is missing: scripts/build-windows.sh x64 builds it"
    folder=$work/Stiahnuté
    cp -r "$work/win64" "$folder"
    mkdir "$folder/Data"
    printf '[Main]\r\nCheckUpdOnRun=0\r\n\r\n' >"$folder/Data/settings.vns"
    printf '[PC]\r\nchecked=1\r\nmac=0A-1B-2C-3D-4E-5F\r\nbroadcast=127.0.0.1\r\n\r\n' >"$folder/Data/items.vns"
    rm -rf "$root/build-windows-x64/wine-release" "$root/build-windows-x64/wine-release.lock"
    "$root/tests/harness/netns-run.sh" "$root/tests/harness/x11-run.sh" "$root/tests/harness/wine-display-session.sh" \
        "$root/build-windows-x64/wine-release" sh -c '
    set -e
    python3 -c "
import socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind((\"127.0.0.1\", 9))
open(sys.argv[1] + \"/window-ready\", \"w\").close()
s.settimeout(120)
data, _ = s.recvfrom(2048)
open(sys.argv[1] + \"/window\", \"wb\").write(data)
" "$2" &
    receiver=$!
    tries=0
    while [ ! -f "$2/window-ready" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { echo "check-release: the receiver did not start" >&2; exit 1; }
        sleep 0.1
    done
    (cd "$3" && "$1/tests/harness/wine-run.sh" "$4" ./Norvane.exe) &
    program=$!
    "$1/tests/harness/wine-run.sh" "$4" "$5" "Norvane [v $6]"
    wait "$program"
    wait "$receiver"
' check-release "$root" "$work" "$folder" "$root/build-windows-x64/wine-release" "$driver" "$version_text" ||
        fail "the shipped Norvane.exe did not show, wake and close under wine64"
    if ! cmp -s "$work/window" "$work/wakeonlan"; then
        fail "the shipped Norvane.exe under wine64 did not send what wakeonlan sends"
    fi
    grep -q '^\[Form\]' "$folder/Data/settings.vns" || fail "Norvane.exe kept no window geometry in Data beside it"
    echo "Norvane.exe under wine64 from \"Stiahnuté\": titled \"Norvane [v $version_text]\", the same 102 bytes as wakeonlan, its lists in Data beside it"
    ;;
esac
