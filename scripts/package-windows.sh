#!/bin/sh
# Builds the portable Windows releases Norvane-<version>-win64.zip and Norvane-<version>-win32.zip:
#   scripts/package-windows.sh [-o OUTDIR] [--sign-key KEY --sign-cert CERTS] [CMAKE OPTION...]
# Each holds Norvane.exe, norvane-wake.exe, README.txt and LICENSE.txt, to be unpacked anywhere.
# The programs are built in build-windows-x64/ and build-windows-x86/ (scripts/build-windows.sh,
# with the options given: the maker settings) and stripped. The zips are reproducible: the same
# sources give the same bytes, with every time in them taken from SOURCE_DATE_EPOCH (by default the
# last commit's time). With a key and its certificates (PEM, the signer's first; or
# NORVANE_SIGN_KEY, NORVANE_SIGN_CERT and, for a key with a password, NORVANE_SIGN_PASSWORD_FILE)
# both programs are signed with osslsigncode. The zips' paths go to stdout, the build's messages to
# stderr; OUTDIR defaults to the source folder.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root
key=${NORVANE_SIGN_KEY:-}
certs=${NORVANE_SIGN_CERT:-}
while [ "$#" -gt 0 ]; do
    case "$1" in
    -o)
        mkdir -p "$2"
        out=$(cd "$2" && pwd)
        shift 2
        ;;
    --sign-key)
        key=$2
        shift 2
        ;;
    --sign-cert)
        certs=$2
        shift 2
        ;;
    *) break ;;
    esac
done
if { [ -n "$key" ] && [ -z "$certs" ]; } || { [ -z "$key" ] && [ -n "$certs" ]; }; then
    echo "package-windows: signing needs both a key and its certificates" >&2
    exit 2
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)
fi
if [ -z "$SOURCE_DATE_EPOCH" ]; then
    echo "package-windows: no commit to date the release by; set SOURCE_DATE_EPOCH" >&2
    exit 2
fi
export SOURCE_DATE_EPOCH
umask 022

# Signed at the source's time, so that a signed release is reproducible too.
sign() {
    in=$1 signed=$2 site=$3
    set -- -certs "$certs" -key "$key"
    if [ -n "${NORVANE_SIGN_PASSWORD_FILE:-}" ]; then
        set -- "$@" -readpass "$NORVANE_SIGN_PASSWORD_FILE"
    fi
    osslsigncode sign "$@" -h sha256 -n Norvane -i "$site" -time "$SOURCE_DATE_EPOCH" -in "$in" -out "$signed" >&2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for arch in x64 x86; do
    case $arch in
    x64) triplet=x86_64-w64-mingw32 bits=64 ;;
    x86) triplet=i686-w64-mingw32 bits=32 ;;
    esac
    build=$root/build-windows-$arch
    "$root/scripts/build-windows.sh" "$arch" --programs "$@" >&2

    setting() {
        sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
    }
    version=$(setting CMAKE_PROJECT_VERSION)
    stage=$work/$arch
    mkdir -p "$stage"
    programs="norvane-wake.exe"
    if ninja -C "$build" -t query Norvane.exe >/dev/null 2>&1; then
        programs="Norvane.exe $programs"
    else
        echo "package-windows: $build has no Norvane.exe; packaging norvane-wake.exe alone" >&2
    fi
    for program in $programs; do
        "$triplet-strip" --strip-all -o "$stage/$program" "$build/$program"
        if [ -n "$key" ]; then
            sign "$stage/$program" "$stage/$program.signed" "$(setting NORVANE_WEB_SITE)"
            mv "$stage/$program.signed" "$stage/$program"
        fi
    done

    zip=$out/Norvane-$version-win$bits.zip
    # shellcheck disable=SC2086
    (cd "$stage" && python3 "$root/scripts/release-zip.py" "$zip" "$SOURCE_DATE_EPOCH" \
        "$root/packaging/windows/README.txt.in" "$version" "$bits" "$(setting NORVANE_WEB_SITE)" \
        "$(setting NORVANE_SUPPORT_EMAIL)" "$(setting NORVANE_COPYRIGHT)" $programs)
    echo "$zip"
done
