#!/usr/bin/env bash
# Builds the Debian package in a build directory and checks it as Debian would: lintian
# finds no error and no warning; unpacked into a scratch root, each program runs from
# there, and its gzipped manual page, the copyright and the changelog are in place.
#   tools/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: tools/check-package.sh BUILD_DIR}" && pwd)
command -v lintian >/dev/null || { echo "lintian is not installed (Debian package lintian)" >&2; exit 1; }
rm -f "$build"/obs2met_*.deb
(cd "$build" && cpack -G DEB)
deb=$(echo "$build"/obs2met_*.deb)
[ -f "$deb" ] || { echo "cpack made no package in $build" >&2; exit 1; }

# Every tag of severity error or warning fails; lintian prints them.
lintian --fail-on error,warning "$deb"
echo "lintian: no error and no warning in $(basename "$deb")"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
for program in obs2met obs2met-report obs2met-import; do
    [ -x "$root/usr/bin/$program" ] || { echo "the package lacks $program" >&2; exit 1; }
    "$root/usr/bin/$program" --version
    page="$root/usr/share/man/man1/$program.1.gz"
    [ -f "$page" ] || { echo "the package lacks $program.1.gz" >&2; exit 1; }
    warnings=$(gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>&1) || true
    [ -z "$warnings" ] || { echo "$program.1.gz: groff warns: $warnings" >&2; exit 1; }
done
for doc in copyright changelog.gz; do
    [ -f "$root/usr/share/doc/obs2met/$doc" ] || { echo "the package lacks $doc" >&2; exit 1; }
done
