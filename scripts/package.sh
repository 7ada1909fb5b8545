#!/bin/sh
# Builds the Debian package norvane_<version>_<arch>.deb:
#   scripts/package.sh [-o OUTDIR] [CMAKE OPTION...]
# The programs are built in build-package/ with Debian's build flags (hardening included) and any
# options given (the maker settings, see README); `cmake --install` lays out the package's tree
# (/opt/norvane, links in /usr/bin, menu entry, icons, metainfo, manual pages, bash completion);
# dpkg-shlibdeps computes the dependencies and dpkg-deb packs the tree. OUTDIR defaults to the
# source folder; the package's path is all that goes to stdout, the build's messages go to stderr.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root
if [ "${1-}" = "-o" ]; then
    mkdir -p "$2"
    out=$(cd "$2" && pwd)
    shift 2
fi
build=$root/build-package
umask 022

# From the source folder, so that the flags' file prefix map fits the sources.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
launcher=""
if command -v ccache >/dev/null 2>&1; then
    launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DNORVANE_PROGRAM_DIR=/opt/norvane \
    -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF $launcher "$@" >&2
cmake --build "$build" --target Norvane norvane-wake >&2

setting() {
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
version=$(setting CMAKE_PROJECT_VERSION)
email=$(setting NORVANE_SUPPORT_EMAIL)
site=$(setting NORVANE_WEB_SITE)
notice=$(setting NORVANE_COPYRIGHT)
arch=$(dpkg --print-architecture)
maintainer="Norvane <$email>"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
DESTDIR=$tree cmake --install "$build" >/dev/null
programs=$(find "$tree/opt/norvane" -type f -perm -u+x | sort)
# As dh_strip does; the version note is an allocated section and stays.
# shellcheck disable=SC2086
strip --strip-all --remove-section=.comment $programs

doc=$tree/usr/share/doc/norvane
mkdir -p "$doc" "$tree/usr/share/lintian/overrides" "$tree/DEBIAN"
gzip -9n "$tree"/usr/share/man/man1/*.1
cp "$root/packaging/lintian-overrides" "$tree/usr/share/lintian/overrides/norvane"
cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Norvane
Upstream-Contact: $maintainer
Source: $site

Files: *
Copyright: $(printf '%s' "$notice" | sed 's/^Copyright *\(([cC])\)\{0,1\} *//')
License: LicenseRef-Norvane
 Norvane is the maker's own software, used on the maker's terms; see $site.
COPYRIGHT
# A native package: its changelog is the package's own, one entry for this version.
date=$(git -C "$root" log -1 --format=%cD 2>/dev/null || date -R)
{
    printf 'norvane (%s) unstable; urgency=medium\n\n' "$version"
    printf '  * Norvane %s.\n\n' "$version"
    printf ' -- %s  %s\n' "$maintainer" "$date"
} | gzip -9n >"$doc/changelog.gz"

# dpkg-shlibdeps reads the package list of a source tree; a minimal one is enough.
mkdir -p "$work/debian"
printf 'Source: norvane\n\nPackage: norvane\nArchitecture: any\n' >"$work/debian/control"
# shellcheck disable=SC2086
depends=$(cd "$work" && dpkg-shlibdeps -O $programs | sed -n 's/^shlibs:Depends=//p')
# Qt loads its platform plugins at run time, and Norvane libcurl at its first transfer and libcrypto
# at its first signature check, where dpkg-shlibdeps cannot see them. libcurl from 7.87 can leave a
# name lookup behind when the quiet check's limit ends it.
if [ -e "$tree/opt/norvane/Norvane" ]; then
    depends="$depends, qt6-qpa-plugins, libcurl4 (>= 7.87.0), libssl3 (>= 3.0.0)"
fi

{
    printf 'Package: norvane\nVersion: %s\nArchitecture: %s\nMaintainer: %s\n' "$version" "$arch" "$maintainer"
    printf 'Installed-Size: %s\n' "$(du -sk --apparent-size "$tree" | cut -f1)"
    # norvane-wake's completion is loaded by bash-completion, which a plain bash lacks.
    printf 'Depends: %s\nRecommends: bash-completion\n' "$depends"
    printf 'Section: net\nPriority: optional\nHomepage: %s\n' "$site"
    printf 'Description: %s\n' "$(cat "$root/packaging/description")"
} >"$tree/DEBIAN/control"
(cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort | xargs md5sum) \
    >"$tree/DEBIAN/md5sums"
chmod 644 "$tree/DEBIAN/control" "$tree/DEBIAN/md5sums"

package=$out/norvane_${version}_${arch}.deb
dpkg-deb --root-owner-group -Zxz --build "$tree" "$package" >/dev/null
echo "$package"
