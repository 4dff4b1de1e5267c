#!/usr/bin/env bash
# The page's tests in Debian's chromium: installs playwright-core from npm as
# package-lock.json pins it (when node_modules/ is older than the lock), then
# runs every *.test.mjs here under node's test runner, one file at a time.
#   tests/web/run.sh   (DRAVLENS_WEB_PAGE: the page's folder; DRAVLENS_NATIVE: the native game)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if ! command -v npm >/dev/null; then
  echo "tests/web: npm is needed for playwright-core (Debian: apt-get install npm)" >&2
  exit 1
fi
if ! [[ $here/node_modules/.package-lock.json -nt $here/package-lock.json ]]; then
  npm ci --prefix "$here" --no-audit --no-fund --loglevel=error
fi
exec node --test --test-concurrency=1 "$here"/*.test.mjs
