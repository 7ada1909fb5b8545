#!/bin/sh
# Checks a built package: unpacked, its layout; the menu entry and the metainfo with their
# validators; lintian, which must report no error.
#   tests/package/check-package.sh norvane_<version>_<arch>.deb
set -eu
deb=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "package: $*" >&2
    exit 1
}
dpkg-deb -x "$deb" "$tree"

# The program folder holds the two programs and nothing else, no "Data" above all.
held=$(cd "$tree/opt/norvane" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')
[ "$held" = "./Norvane ./norvane-wake " ] || fail "/opt/norvane holds: $held"
for program in Norvane norvane-wake; do
    [ -x "$tree/opt/norvane/$program" ] || fail "/opt/norvane/$program is not executable"
    command=$(printf '%s' "$program" | tr '[:upper:]' '[:lower:]')
    target=$(readlink "$tree/usr/bin/$command") || fail "/usr/bin/$command is no link"
    [ "$target" = "/opt/norvane/$program" ] || fail "/usr/bin/$command points to $target"
done
# Stripped as it is, the waker still reads its own version.
version=$("$tree/opt/norvane/norvane-wake" --version)
case $version in
"norvane-wake v "[0-9]*) ;;
*) fail "norvane-wake --version says: $version" ;;
esac

# Run as root where the package puts it, the installed copy keeps its list in root's own folder and
# writes nothing into /opt/norvane (in a private mount namespace, over an empty /opt).
if [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null 2>&1; then
    home=$(mktemp -d)
    in_use=$(HOME=$home unshare -m sh -c '
        set -e
        mount --make-rprivate /
        mount -t tmpfs tmpfs /opt
        mkdir /opt/norvane
        mount --bind "$1/opt/norvane" /opt/norvane
        env -u XDG_DATA_HOME /opt/norvane/norvane-wake --help
    ' check "$tree" | sed -n 's/^In use: //p')
    rm -rf "$home"
    [ "$in_use" = "$home/.local/share/Norvane/Data/items.vns" ] || fail "root's installed copy uses $in_use"
    [ ! -e "$tree/opt/norvane/Data" ] || fail "root's installed copy wrote /opt/norvane/Data"
fi

# Icons at the usual sizes, each a PNG of its size (width and height from the IHDR chunk).
for size in 16 22 24 32 48 64 128 256; do
    png=$tree/usr/share/icons/hicolor/${size}x${size}/apps/norvane.png
    [ -f "$png" ] || fail "no ${size}x${size} icon"
    dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dimensions" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dimensions"
done
[ -f "$tree/usr/share/icons/hicolor/scalable/apps/norvane.svg" ] || fail "no scalable icon"

desktop=$tree/usr/share/applications/norvane.desktop
desktop-file-validate "$desktop" || fail "norvane.desktop does not validate"
for line in 'Exec=norvane' 'Icon=norvane' 'Categories=Network;'; do
    grep -qx "$line" "$desktop" || fail "norvane.desktop lacks $line"
done
set -- "$tree"/usr/share/metainfo/*.metainfo.xml
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    fail "not one metainfo file: $*"
fi
appstreamcli validate --no-net "$1" || fail "the metainfo does not validate"
grep -q '<launchable type="desktop-id">norvane.desktop</launchable>' "$1" || fail "the metainfo launches no norvane.desktop"

for file in usr/share/man/man1/norvane.1.gz usr/share/man/man1/norvane-wake.1.gz \
    usr/share/bash-completion/completions/norvane-wake usr/share/doc/norvane/copyright \
    usr/share/doc/norvane/changelog.gz; do
    [ -f "$tree/$file" ] || fail "no /$file"
done

# Dependencies as dpkg-shlibdeps computed them, and the libraries loaded at their first use.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libcurl4 libssl3; do
    case $depends in
    *"$library "*) ;;
    *) fail "Depends lacks $library: $depends" ;;
    esac
done

case $(dpkg-deb -f "$deb" Recommends) in
*bash-completion*) ;;
*) fail "Recommends lacks bash-completion, which loads norvane-wake's completion" ;;
esac

lintian --fail-on error --display-info "$deb" || fail "lintian reports errors"
echo "package: $(basename "$deb"): layout, menu entry, metainfo and lintian fine"
