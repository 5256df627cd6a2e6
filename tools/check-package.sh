#!/usr/bin/env bash
# Builds the Debian package in a build directory and checks it as Debian would: lintian
# finds no tag, pedantic and informational ones included; the control names the home page
# and recommends tzdata; unpacked into a scratch root, each program runs from there,
# hardened and without .comment, and its gzipped manual page, the copyright, the changelog,
# the README and the sample observations are in place.
#   tools/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: tools/check-package.sh BUILD_DIR}" && pwd)
command -v lintian >/dev/null || { echo "lintian is not installed (Debian package lintian)" >&2; exit 1; }
rm -f "$build"/obs2met_*.deb
(cd "$build" && cpack -G DEB)
deb=$(echo "$build"/obs2met_*.deb)
[ -f "$deb" ] || { echo "cpack made no package in $build" >&2; exit 1; }

# Every tag fails, down to the pedantic and informational ones; lintian prints them.
lintian --pedantic -I --fail-on error,warning,info,pedantic "$deb"
echo "lintian --pedantic -I: no tag in $(basename "$deb")"
for field in "Homepage: " "Recommends: tzdata"; do
    dpkg-deb -f "$deb" | grep -q "^$field" || { echo "the control lacks $field" >&2; exit 1; }
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in obs2met obs2met-report obs2met-import; do
    [ -x "$root/usr/bin/$program" ] || { echo "the package lacks $program" >&2; exit 1; }
    "$root/usr/bin/$program" --version
    sections=$(readelf -S -W "$root/usr/bin/$program")
    ! grep -q ' \.comment ' <<<"$sections" || { echo "$program keeps .comment" >&2; exit 1; }
    readelf -d "$root/usr/bin/$program" | grep -q 'BIND_NOW' ||
        { echo "$program is not linked with -z now" >&2; exit 1; }
    readelf -l -W "$root/usr/bin/$program" | grep -q 'GNU_RELRO' ||
        { echo "$program is not linked with -z relro" >&2; exit 1; }
    page="$root/usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || { echo "the package lacks $program.1.gz" >&2; exit 1; }
    warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1) || true
    [ -z "$warnings" ] || { echo "$program.1.gz: groff warns: $warnings" >&2; exit 1; }
done
for doc in copyright changelog.gz README.md.gz examples/Dovudivadav_QUIL_9903.out.gz; do
    [ -f "$root/usr/share/doc/obs2met/$doc" ] || { echo "the package lacks $doc" >&2; exit 1; }
done
