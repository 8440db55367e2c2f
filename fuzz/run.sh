#!/usr/bin/env bash
# Builds the fuzz targets (fuzz preset) and runs each for a fixed time from
# the committed seed corpus. Fails on any crash, leak or sanitizer report.
# FUZZ_SECONDS sets the time per target (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"
seconds="${FUZZ_SECONDS:-30}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target png_fuzz font_fuzz

mkdir -p build/fuzz/artifacts
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in png_fuzz font_fuzz; do
  corpus="$work/${target%_fuzz}"
  mkdir -p "$corpus"
  cp fuzz/corpus/"${target%_fuzz}"/* "$corpus"/
  echo "fuzz: $target for ${seconds}s"
  bin="$(find "$root/build/fuzz" -type f -name "$target" -perm -u+x | head -n 1)"
  status=0
  # A hostile font can fill a 4096-pixel glyph sheet, which takes seconds to
  # upload under the sanitizers and coverage on a busy machine: only a unit
  # far slower than that counts as a hang.
  ( cd "$work" && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
      "$bin" -max_total_time="$seconds" -timeout=120 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$root/build/fuzz/artifacts/" "$corpus" ) >"$work/$target.log" 2>&1 || status=$?
  tail -n 25 "$work/$target.log"
  # A crash leaves its input in build/fuzz/artifacts/ to replay: bin/<target> <file>.
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $target FAILED (exit $status)" >&2
    exit 1
  fi
done
echo "fuzz: no crash, leak or sanitizer report"
