#!/usr/bin/env bash
# Runs one shard of a test program (the arguments are its command). The leak checker stops every
# thread at the program's end to look for leaks; now and then its own tracer crashes doing so
# ("Tracer caught signal"), after every test has passed, and on a busy machine it can do so twice
# running. Only that failure runs the shard again, up to three runs in all; any other result
# stands as it is.
set -uo pipefail
log=$(mktemp)
for run in 1 2 3; do
  "$@" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  if [ "$rc" -eq 0 ] || ! grep -q 'Tracer caught signal' "$log" || [ "$run" -eq 3 ]; then break; fi
  echo "[run-shard] the leak checker's tracer failed at exit; running the shard again"
done
rm -f "$log"
exit "$rc"
