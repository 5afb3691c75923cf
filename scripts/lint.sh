#!/usr/bin/env bash
# The checks a reviewer would otherwise make by hand, on a configured build folder:
#   - every C++ file is laid out as .clang-format says;
#   - every header of the program compiles on its own (it includes what it uses);
#   - clang-tidy's checks in .clang-tidy find nothing in any C++ file: the program, its
#     tests, benchmarks and fuzz target.
# The tools are LLVM 14's (Debian 12's), named by version: another clang-format lays code
# out otherwise.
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
if ! clang-format-14 --dry-run -Werror "${sources[@]}"; then
    echo "lint: files not laid out as .clang-format says (clang-format-14 -i fixes them)" >&2
    failed=1
fi

# A header is compiled with the flags of a source file of its own folder's library.
echo "lint: headers on their own"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$commands" "$scratch" <<'PY' > "$scratch/jobs"
import os, shlex, sys
scratch = sys.argv[2]
sys.path.insert(0, "scripts")
from compile_flags import project_flags
root = os.getcwd()
entries = {path: entry for path, entry in project_flags(sys.argv[1], root).items()
           if len(path.split(os.sep)) == 3 and path.startswith("src" + os.sep)}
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
            # A private header ("_p.h") is not among the library's public ones.
            private = name.endswith("_p.h")
            f.write(f'#include "{os.path.join(root, "src", folder, name) if private else folder + "/" + name}"\n')
        print(shlex.join(["cd", directory]) + " && " +
              shlex.join([compiler, *flags, "-fsyntax-only", unit]))
PY
if ! xargs -P "$jobs" -I{} -d '\n' bash -c '{}' < "$scratch/jobs"; then
    echo "lint: a header does not compile on its own" >&2
    failed=1
fi

# clang-tidy reads the C++ files of each top folder (src, tests, bench, fuzz) as one unit, the
# way a unity build does, compiled with the flags of all its files together: Qt's and
# GoogleTest's headers are then read and checked once per folder instead of once per file,
# which was nearly all of the time. A file with a main() of its own is a unit on its own.
# Two files of one folder therefore give their file-local names different spellings.
echo "lint: clang-tidy"
python3 - "$commands" "$scratch" <<'PY' > "$scratch/units"
import collections, json, os, re, subprocess, sys
commands, scratch = sys.argv[1], sys.argv[2]
sys.path.insert(0, "scripts")
from compile_flags import project_flags
root = os.getcwd()
flags = collections.defaultdict(list)   # top folder -> the flags of its files, in order
for path, (compiler, directory, words) in project_flags(commands, root).items():
    # Options that take their value as the next word stay one item.
    items, i = [], 0
    while i < len(words):
        pair = words[i] in ("-isystem", "-I", "-D", "-U")
        items.append(tuple(words[i:i + 2]) if pair else (words[i],))
        i += 2 if pair else 1
    flags[path.split(os.sep)[0]].append((compiler, directory, items))
units = collections.defaultdict(list)
files = subprocess.run(["git", "ls-files", "*.cpp"], capture_output=True, text=True,
                       check=True).stdout.split()
for path in files:
    top = path.split("/")[0]
    own_main = re.search(r"^int main\(", open(path).read(), re.M)
    units[path if own_main else top].append(path)
database = []
for name, members in units.items():
    top = members[0].split("/")[0]
    if not flags[top]:
        sys.exit(f"lint: no compile flags for {members[0]}: is it built?")
    compiler, directory = flags[top][0][:2]
    merged, defined = [], set()
    for _, _, items in flags[top]:
        for item in items:
            macro = (item[1] if item[0] == "-D" else item[0][2:] if item[0].startswith("-D")
                     else None)
            macro = macro and macro.split("=")[0]
            if item in merged or (macro and macro in defined):
                continue
            defined.add(macro)
            merged.append(item)
    unit = os.path.join(scratch, name.replace("/", "__") + ".cpp")
    with open(unit, "w") as f:
        for member in members:
            f.write(f'#include "{root}/{member}"  // NOLINT(bugprone-suspicious-include)\n')
    database.append({"directory": directory, "file": unit,
                     "arguments": [compiler, *[w for item in merged for w in item], "-c", unit]})
    print(unit)
json.dump(database, open(os.path.join(scratch, "compile_commands.json"), "w"))
PY
# Diagnostics in any of the project's own files count, whichever unit included them (headers
# included through a library's include folder in the build tree too).
filter="^$PWD/(src|tests|bench|fuzz)/|/include/zellupo_[a-z_]+/"
if ! xargs -P "$jobs" -n 1 clang-tidy-14 -p "$scratch" --config-file=.clang-tidy --quiet \
        --header-filter="$filter" \
        < "$scratch/units" 2> "$scratch/tidy.log" > "$scratch/tidy.out"; then
    cat "$scratch/tidy.out" >&2
    grep -v '^[0-9]* warnings* generated' "$scratch/tidy.log" >&2 || true
    echo "lint: clang-tidy found faults" >&2
    failed=1
fi
exit $failed
