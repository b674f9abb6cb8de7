#!/usr/bin/env bash
# The committed demo is exactly what scripts/make-demo makes, byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT
python3 "$root/scripts/make-demo" "$made" >/dev/null
diff -r "$made/dat" "$root/demo/dat"
