#!/usr/bin/env bash
# Runs the examples of the documents with the built programs and compares their output with
# the documents' text.
#
# Usage: check-doc-examples.sh BUILD [--update] [FILE.md ...]
#
# An example is a line "$ COMMAND" inside a ```console block of README.md or docs/*.md (or of
# the files given); the lines after it, up to the next "$ " line or the end of the block, are
# what COMMAND prints (standard output and standard error together). COMMAND runs with bash
# in the repository's root, with the programs of BUILD (BUILD/cli, BUILD/lab, BUILD/protocols, BUILD) first on
# PATH, so a document names them as a user types them: `ulvamir-series --runs 20`.
# Exits 1 when an example prints something else or fails, showing the difference.
# With --update, rewrites each example's text in place with what its command prints now.
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 BUILD [--update] [FILE.md ...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift
update=0
if [ "${1-}" = "--update" ]; then
    update=1
    shift
fi
cd "$(dirname "$0")/.."
root=$PWD
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
    files=(README.md docs/*.md)
fi
export PATH="$build/cli:$build/lab:$build/protocols:$build:$PATH" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Splits the console blocks into examples: $work/N.where (file:line), N.command, N.expected.
# With mode=update, writes file i again as $work/file-i, each example's text replaced by
# $work/N.actual.
examples='
    FNR == 1 { inside = 0; current = ""; out = work "/file-" (++files) }
    /^```/ {
        if (!inside && $0 ~ /^```console[ \t]*$/) { inside = 1 }
        else if (inside) { inside = 0; current = "" }
        if (mode == "update") print > out
        next
    }
    inside && /^\$ / {
        if (current != "" && mode != "update") close(current ".expected")
        ++n
        current = work "/" n
        if (mode == "update") {
            print > out
            while ((getline line < (current ".actual")) > 0) print line > out
            close(current ".actual")
            next
        }
        print FILENAME ":" FNR > (current ".where")
        print substr($0, 3) > (current ".command")
        printf "" > (current ".expected")
        close(current ".where"); close(current ".command")
        next
    }
    inside && current != "" {
        if (mode != "update") print >> (current ".expected")
        next
    }
    mode == "update" { print > out }
'

awk -v work="$work" -v mode=split "$examples" "${files[@]}"
count=$(find "$work" -name '*.command' | wc -l)
if [ "$count" -eq 0 ]; then
    echo "FAIL: no \`\`\`console examples found in ${files[*]}"
    exit 1
fi

failed=0
for ((n = 1; n <= count; ++n)); do
    where=$(cat "$work/$n.where")
    command=$(cat "$work/$n.command")
    status=0
    (cd "$root" && bash -o pipefail -c "$command") >"$work/$n.actual" 2>&1 || status=$?
    if [ $status -ne 0 ]; then
        echo "FAIL: $where: \`$command\` exited with status $status:"
        cat "$work/$n.actual"
        failed=1
    elif [ $update -eq 0 ] && ! cmp -s "$work/$n.expected" "$work/$n.actual"; then
        echo "FAIL: $where: \`$command\` prints something else than the document shows" \
            "(- document, + program):"
        diff -u --label document --label program "$work/$n.expected" "$work/$n.actual" || true
        failed=1
    fi
done

if [ $update -eq 1 ]; then
    if [ $failed -ne 0 ]; then
        echo "Nothing rewritten: fix the failing commands first."
        exit 1
    fi
    awk -v work="$work" -v mode=update "$examples" "${files[@]}"
    i=0
    for file in "${files[@]}"; do
        i=$((i + 1))
        cmp -s "$work/file-$i" "$file" || cp "$work/file-$i" "$file"
    done
    echo "rewrote the $count examples of ${files[*]} from the programs; review with git diff"
    exit 0
fi

if [ $failed -ne 0 ]; then
    echo
    echo "If the programs' output changed on purpose, rewrite every example from the programs"
    echo "with: bash tools/check-doc-examples.sh $build --update   (then review git diff)"
    exit 1
fi
echo "ok: all $count examples of ${files[*]} print what the documents show"
