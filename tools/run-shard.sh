#!/usr/bin/env bash
# Runs one shard of a test program (the arguments are its command). The leak checker stops every
# thread at the program's end to look for leaks; now and then its own tracer crashes doing so
# ("Tracer caught signal"), after every test has passed. Only that failure runs the shard once
# more; any other result stands as it is.
set -uo pipefail
log=$(mktemp)
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] && grep -q 'Tracer caught signal' "$log"; then
  echo "[run-shard] the leak checker's tracer failed at exit; running the shard once more"
  "$@"
  rc=$?
fi
rm -f "$log"
exit "$rc"
