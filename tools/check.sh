#!/usr/bin/env bash
# Builds symtext and runs the whole test suite: the layout of the C++
# sources as clang-format makes it, the sample as the README's
# first command shows it, the release build's tests, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, a one-minute fuzzing run
# over the committed corpus, the Windows build's tests under wine, the
# aarch64, s390x and i686 builds' tests under qemu-user, the packages as a
# user gets them, and a second build of the packages that must give the same
# bytes. Installs first whatever of that the machine lacks, and stops at
# once, naming it, if something is still missing.
#
# The stages run side by side: one build at a time, each as wide as the
# machine, in the order below, while the tests of the builds already made
# run beside it, one stage's tests at a time (two once the builds are done),
# and the fuzzing, which takes one core for its minute, beside both, ahead
# of them. Each
# stage's output goes to build-logs/STAGE.log; a line says when each starts
# and ends, and a failure shows the log of what failed, after the stages
# under way have ended (no stage starts once one has failed).
set -euo pipefail
# The packages are made from the tested builds: their files get the modes a
# package should have whatever umask the caller has, as in tools/package.sh.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs
cd "$root" # the presets are read from here

echo "== tools the suite needs"
tools/install-deps.sh

echo "== the C++ sources as clang-format lays them out"
clang-format --dry-run -Werror src/*/*.h src/*/*.cpp tests/*.h tests/*.cpp tests/*/*.h tests/*/*.cpp

logs="$root/build-logs"
rm -rf "$logs"
mkdir -p "$logs"
begin=$(date +%s)
elapsed() { echo $(($(date +%s) - begin)); }

# stage NAME COMMAND...: runs COMMAND, its output in the stage's log, and
# says how it ended; nothing starts once a stage has failed. It runs at
# niceness 10 unless $niceness says otherwise: the fuzzing, which runs for a
# fixed minute, runs at the caller's, so that it gets a whole core for it.
stage() {
  local name=$1 start status
  shift
  [ ! -e "$logs/failed" ] || return 1
  start=$(elapsed)
  echo "-- $name: started at $start s"
  (
    [ "${niceness:-10}" -eq 0 ] || renice -n "${niceness:-10}" -p "$BASHPID" >/dev/null
    "$@"
  ) >"$logs/$name.log" 2>&1 && status=0 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name" >>"$logs/failed"
    echo "== $name: FAILED (status $status) after $(($(elapsed) - start)) s"
    return 1
  fi
  echo "== $name: passed in $(($(elapsed) - start)) s, at $(elapsed) s"
  # What the runners said at their end, and which Windows build ran.
  grep -E '^(Windows: ran|same bytes|Ran [0-9]+ tests? in|[0-9]+% tests passed|Total Test time|Done [0-9]+ runs)' \
    "$logs/$name.log" | sed 's/^/   /' || true
  touch "$logs/$name.passed"
}

# tests NAME COMMAND...: a stage of tests, run in the background once one of
# the two slots is free and the stages of tests queued before it have
# started; the second slot is the builds' until they are done. The slot's
# lock (on descriptor 9) is not handed to the command, whose wineserver may
# outlive it.
queued=0
tests() {
  queued=$((queued + 1))
  local ticket
  ticket="$logs/queue/$(printf %03d "$queued")"
  mkdir -p "$logs/queue"
  touch "$ticket"
  (
    while [ ! -e "$logs/failed" ]; do
      if [ "$(find "$logs/queue" -type f | sort | head -n 1)" = "$ticket" ]; then
        for slot in slot1 slot2; do
          exec 9>>"$logs/$slot.lock"
          if flock -n 9; then
            rm "$ticket"
            stage "$@" 9>&- || true
            exit 0
          fi
          exec 9>&-
        done
      fi
      sleep 1
    done
  ) &
}

sample() {
  tools/run-sample.sh || return
  for stream in dump:OutPut.txt console:console.txt stderr:note.txt; do
    cmp "examples/sample.${stream%%:*}" "build-program/sample/${stream#*:}" || return
  done
}
preset_build() { cmake --preset "$1" && cmake --build --preset "$1"; }
preset_tests() { ctest --preset "$1" -j "$jobs"; }
package_tests() { python3 tests/package_test.py --dist dist --source "$root" --build build; }

# The builds, one after the other, each followed by its tests in the
# background: the fuzzing first, as it takes a fixed minute, then those whose
# tests take longest, the packages once their builds (release, aarch64 and
# win32) are made, and last the packages built again elsewhere, which have
# no tests to wait for.
run_builds() {
  stage sample sample || return
  stage fuzz-build tools/fuzz.sh --build || return
  niceness=0 stage fuzz tools/fuzz.sh "${SYMTEXT_FUZZ_SECONDS:-60}" &
  for preset in release asan s390x aarch64 i686; do
    stage "$preset-build" preset_build "$preset" || return
    tests "$preset-tests" preset_tests "$preset"
  done
  stage windows-build tools/windows.sh build || return
  tests windows-tests tools/windows.sh test
  stage packages tools/package.sh --tested || return
  tests package-tests package_tests
  stage reproduce tools/reproduce.sh
}
# A process of its own holds the tests' second slot until the builds are
# done: one that the builds started would keep it as long as it ran.
builds() {
  (flock 7 && touch "$logs/slot2.held" && while [ ! -e "$logs/builds.done" ]; do sleep 1; done) 7>>"$logs/slot2.lock" &
  while [ ! -e "$logs/slot2.held" ]; do sleep 0.1; done
  run_builds || true
  touch "$logs/builds.done"
  wait # for the tests that they started
}

builds &
wait $!
times >"$logs/times"
echo "== all stages ended after $(elapsed) s, in CPU time (user, system) $(tail -1 "$logs/times")"

stages=(sample fuzz-build fuzz release-build release-tests asan-build asan-tests s390x-build s390x-tests
  i686-build i686-tests aarch64-build aarch64-tests windows-build windows-tests packages package-tests reproduce)
passed=0
for name in "${stages[@]}"; do
  [ ! -e "$logs/$name.passed" ] || passed=$((passed + 1))
done
if [ -e "$logs/failed" ]; then
  while read -r name; do
    echo "== the log of $name, which failed ($logs/$name.log):"
    cat "$logs/$name.log"
  done <"$logs/failed"
fi
echo "stages: $passed passed, $((${#stages[@]} - passed)) failed"
[ "$passed" -eq ${#stages[@]} ]
