#!/usr/bin/env bash
# The checks a reviewer would otherwise make by hand, on a configured build folder:
#   - every C++ file is laid out as .clang-format says;
#   - every header compiles on its own (it includes what it uses);
#   - clang-tidy's checks in .clang-tidy find nothing in the program's sources.
# Usage: lint.sh [BUILD_DIR [JOBS]]   (defaults: build, every core). The build folder must
# have been configured (its compile_commands.json) and built (the generated moc and resource
# files that sources include).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-$(nproc)}
commands="$build/compile_commands.json"
[[ -f "$commands" ]] || { echo "lint: $commands is missing: configure $build first" >&2; exit 2; }
failed=0

echo "lint: clang-format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "lint: files not laid out as .clang-format says (clang-format -i fixes them)" >&2
    failed=1
fi

# A header is compiled with the flags of a source file of its own folder's library.
echo "lint: headers on their own"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$commands" "$scratch" <<'PY' > "$scratch/jobs"
import json, os, shlex, sys
commands, scratch = sys.argv[1], sys.argv[2]
root = os.getcwd()
entries = {}
for entry in json.load(open(commands)):
    path = os.path.relpath(entry["file"], root)
    parts = path.split(os.sep)
    if len(parts) != 3 or parts[0] != "src" or "_autogen" in path:
        continue
    args = entry.get("arguments") or shlex.split(entry["command"])
    kept, skip = [], False
    for a in args[1:]:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c" and not a.endswith(path):
            kept.append(a)
    entries[path] = (args[0], entry["directory"], kept)
# A header takes the flags of its own source file, else of the source in its folder that
# sees the most (the one with the most include folders and definitions).
for folder in sorted(os.listdir("src")):
    mine = {p: e for p, e in entries.items() if p.split(os.sep)[1] == folder}
    if not mine:
        continue
    widest = max(mine.values(), key=lambda e: len(e[2]))
    for name in sorted(os.listdir(os.path.join("src", folder))):
        if not name.endswith(".h"):
            continue
        compiler, directory, flags = mine.get(
            os.path.join("src", folder, name[:-2] + ".cpp"), widest)
        unit = os.path.join(scratch, f"{folder}__{name}.cpp")
        with open(unit, "w") as f:
            f.write(f'#include "{folder}/{name}"\n')
        print(shlex.join(["cd", directory]) + " && " +
              shlex.join([compiler, *flags, "-fsyntax-only", unit]))
PY
if ! xargs -P "$jobs" -I{} -d '\n' bash -c '{}' < "$scratch/jobs"; then
    echo "lint: a header does not compile on its own" >&2
    failed=1
fi

echo "lint: clang-tidy"
mapfile -t program < <(git ls-files 'src/*.cpp')
if ! printf '%s\n' "${program[@]}" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2> "$scratch/tidy.log"; then
    grep -v '^[0-9]* warnings* generated' "$scratch/tidy.log" >&2 || true
    echo "lint: clang-tidy found faults" >&2
    failed=1
fi
exit $failed
