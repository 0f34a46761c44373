#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every C++ source of the tree that the given
# build compiles, in parallel, and fails on any finding. The build must have been configured
# with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON and built (the Qt moc files it generates are
# included by the sources). Sources the build does not compile are named, not checked. Given
# folders, only the sources below them are looked at.
#   tools/tidy.sh BUILD_DIR [JOBS] [FOLDER...]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:?usage: tools/tidy.sh BUILD_DIR [JOBS] [FOLDER...]}"
jobs="${2:-$(nproc)}"
shift $(($# < 2 ? $# : 2))
db="$build/compile_commands.json"
[ -f "$db" ] || { echo "tidy: no $db (configure with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2; exit 2; }

# The tree's sources that the database holds (generated files of the build are left out).
mapfile -t sources < <(python3 - "$db" "$@" <<'PY'
import json, os, subprocess, sys
held = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
tree = subprocess.check_output(["git", "ls-files", "--", *(sys.argv[2:] or ["."])],
                               text=True).split()
tree = [f for f in tree if f.endswith(".cpp")]
missing = [f for f in tree if os.path.realpath(f) not in held]
if missing:
    print("tidy: not in this build, not checked: " + " ".join(missing), file=sys.stderr)
for f in tree:
    if os.path.realpath(f) in held:
        print(f)
PY
)
[ ${#sources[@]} -gt 0 ] || { echo "tidy: the build compiles none of the tree's sources" >&2; exit 2; }

# One clang-tidy a file; xargs fails when any of them finds something.
printf '%s\0' "${sources[@]}" |
  xargs -0 -n 1 -P "$jobs" clang-tidy -p "$build" --quiet 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
