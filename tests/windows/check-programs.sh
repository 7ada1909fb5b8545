#!/bin/sh
# Checks the Windows programs as built: tests/windows/check-programs.sh X64_BUILD X86_BUILD
# - each imports only DLLs of Windows itself (objdump -p), and is of its machine type;
# - norvane-wake.exe under wine64 sends the same 102 bytes as Debian's wakeonlan, inside a network
#   namespace of its own, to 127.0.0.1.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
x64=$1
x86=$2
# The system's own DLLs (msvcrt.dll is Windows' C runtime, part of every Windows since 2000).
system_dlls="advapi32.dll bcrypt.dll comctl32.dll crypt32.dll gdi32.dll iphlpapi.dll kernel32.dll msvcrt.dll
ole32.dll shell32.dll shlwapi.dll user32.dll version.dll winhttp.dll wininet.dll ws2_32.dll wintrust.dll"

check_program() {
    exe=$1
    machine=$2
    objdump=$3
    [ -f "$exe" ] || { echo "check-programs: $exe is missing" >&2; return 1; }
    if ! "$objdump" -f "$exe" | grep -q "architecture: $machine"; then
        echo "check-programs: $exe is not $machine" >&2
        return 1
    fi
    imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
    for dll in $imports; do
        case " $(echo $system_dlls) " in
        *" $dll "*) ;;
        *)
            echo "check-programs: $exe imports $dll, which is not Windows' own" >&2
            return 1
            ;;
        esac
    done
    echo "$(basename "$exe") ($machine) imports: $(echo $imports)"
}

check_program "$x64/norvane-wake.exe" i386:x86-64 x86_64-w64-mingw32-objdump
check_program "$x86/norvane-wake.exe" i386 i686-w64-mingw32-objdump

# The same bytes as wakeonlan, caught on 127.0.0.1:9 inside the test namespace.
caught=$(mktemp -d)
trap 'rm -rf "$caught"' EXIT
"$root/scripts/netns-run.sh" sh -c '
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
    while [ ! -f "$2/ready" ]; do sleep 0.1; done
    "$1/scripts/wine-run.sh" "$3/wine" "$3/norvane-wake.exe" --mac 0A-1B-2C-3D-4E-5F --to 127.0.0.1
    wakeonlan -i 127.0.0.1 0A:1B:2C:3D:4E:5F >/dev/null
    wait "$receiver"
    WINEPREFIX="$3/wine" /usr/lib/wine/wineserver -w
' check-programs "$root" "$caught" "$x64"
if ! cmp -s "$caught/norvane" "$caught/wakeonlan" || [ "$(wc -c <"$caught/norvane")" -ne 102 ]; then
    echo "check-programs: norvane-wake.exe under wine64 did not send what wakeonlan sends" >&2
    exit 1
fi
echo "norvane-wake.exe under wine64: the same 102 bytes as wakeonlan"
