#!/usr/bin/env bash
# Runs a test binary as an unprivileged user. As root: from a private copy that "nobody"
# can read and execute (the build tree may sit in a folder closed to others), through
# setpriv with nobody's ids and no supplementary groups. As anyone else: directly.
set -euo pipefail
binary=$1
shift
if [[ $(id -u) -ne 0 ]]; then
    exec "$binary" "$@"
fi
place=$(mktemp -d)
trap 'rm -rf "$place"' EXIT
chmod 755 "$place"
cp "$binary" "$place/"
cd "$place"
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME="$place" "./$(basename "$binary")" "$@"
