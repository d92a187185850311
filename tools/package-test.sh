#!/usr/bin/env bash
# Builds the Debian package and checks it without installing it: its version and file list,
# its desktop entries, AppStream metainfo, icons and man pages, lintian, and the unpacked
# ulvamir-series on a one-point series. Arguments go to tools/package.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
export LC_ALL=C.UTF-8

bash tools/package.sh "$@"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One version everywhere: project(), the package and the top entry of the Debian changelog.
version=$(sed -nE 's/^project\(ulvamir VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no version in the project() line of CMakeLists.txt"
deb=build-package/ulvamir_${version}_amd64.deb
[ -f "$deb" ] || fail "$deb was not made"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
changelog_version=$(dpkg-parsechangelog -l data/changelog -S Version)
[ "$changelog_version" = "$version" ] ||
    fail "data/changelog starts with $changelog_version, the project is $version: add an entry"
echo "Package: $deb"
dpkg-deb -f "$deb" Package Version Architecture Section Maintainer Depends

[ "$(dpkg-deb -f "$deb" Section)" = education ] || fail "Section is not education"
# Depends comes from dpkg-shlibdeps: the C++ runtime and Qt at least.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libqt6charts6 libqt6svg6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

# The file list, exactly: every file the package holds (directories aside).
expected="./usr/bin/ulvamir
./usr/bin/ulvamir-lab
./usr/bin/ulvamir-protocols
./usr/bin/ulvamir-series
./usr/share/applications/ulvamir-lab.desktop
./usr/share/applications/ulvamir-protocols.desktop
./usr/share/applications/ulvamir.desktop
./usr/share/doc/ulvamir/changelog.gz
./usr/share/doc/ulvamir/copyright
./usr/share/icons/hicolor/128x128/apps/ulvamir-lab.png
./usr/share/icons/hicolor/128x128/apps/ulvamir-protocols.png
./usr/share/icons/hicolor/128x128/apps/ulvamir.png
./usr/share/icons/hicolor/256x256/apps/ulvamir-lab.png
./usr/share/icons/hicolor/256x256/apps/ulvamir-protocols.png
./usr/share/icons/hicolor/256x256/apps/ulvamir.png
./usr/share/icons/hicolor/48x48/apps/ulvamir-lab.png
./usr/share/icons/hicolor/48x48/apps/ulvamir-protocols.png
./usr/share/icons/hicolor/48x48/apps/ulvamir.png
./usr/share/icons/hicolor/scalable/apps/ulvamir-lab.svg
./usr/share/icons/hicolor/scalable/apps/ulvamir-protocols.svg
./usr/share/icons/hicolor/scalable/apps/ulvamir.svg
./usr/share/man/man1/ulvamir-lab.1.gz
./usr/share/man/man1/ulvamir-protocols.1.gz
./usr/share/man/man1/ulvamir-series.1.gz
./usr/share/man/man1/ulvamir.1.gz
./usr/share/metainfo/io.github.ulvamir.ulvamir.metainfo.xml
./usr/share/ulvamir/translations/ulvamir-lab_en.qm
./usr/share/ulvamir/translations/ulvamir-lab_ru.qm
./usr/share/ulvamir/translations/ulvamir-protocols_en.qm
./usr/share/ulvamir/translations/ulvamir-qt_ru.qm
./usr/share/ulvamir/translations/ulvamir_en.qm"
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
if [ "$actual" != "$(sort <<<"$expected")" ]; then
    diff <(sort <<<"$expected") <(echo "$actual") | sed 's/^/  /' >&2 || true
    fail "the file list differs from the expected one (< expected, > in the package)"
fi
echo "File list: the $(wc -l <<<"$actual") expected files"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

# Desktop entries, metainfo (with the launchables it names) and icons, as shipped.
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate-tree --no-net "$root"
# Each window's desktop entry names its own icon, and that icon is there in every size.
for icon in ulvamir ulvamir-lab ulvamir-protocols; do
    grep -qx "Icon=$icon" "$root/usr/share/applications/$icon.desktop" ||
        fail "$icon.desktop does not name the icon $icon"
    for size in 48 128 256; do
        png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
        file "$png" | grep -q "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
    done
done
for program in ulvamir ulvamir-lab ulvamir-protocols ulvamir-series; do
    file "$root/usr/bin/$program" | grep -q ", stripped" || fail "$program is not stripped"
done

# Man pages: compressed with -9n, rendered by man without a single warning, and naming the
# options that each program's --help lists.
for page in "$root"/usr/share/man/man1/*.1.gz; do
    gzip -t "$page"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
bash tools/check-man-options.sh \
    docs/man/ulvamir.1 "$root/usr/bin/ulvamir" \
    docs/man/ulvamir-series.1 "$root/usr/bin/ulvamir-series" \
    docs/man/ulvamir-lab.1 "$root/usr/bin/ulvamir-lab" \
    docs/man/ulvamir-protocols.1 "$root/usr/bin/ulvamir-protocols"

# Lintian: any error fails; the warnings left are explained in docs/package.md.
status=0
lintian --allow-root --info --fail-on error "$deb" >"$root/lintian.txt" 2>&1 || status=$?
cat "$root/lintian.txt"
if [ "$status" -ne 0 ] || grep -q '^E:' "$root/lintian.txt"; then
    fail "lintian reports errors"
fi

# The unpacked command runs from where it was unpacked, with the system's libraries.
series=$root/usr/bin/ulvamir-series
"$series" --version | tee "$root/version.txt"
grep -qF "$version" "$root/version.txt" || fail "ulvamir-series --version does not say $version"
"$series" --k 5 --N 100 --p 99 --h 3 --runs 1 --seed 1 --jobs 1 --format csv >"$root/point.csv"
cat "$root/point.csv"
# One header, one row, the columns found by their names in the header. With one run the spread
# is 0, Nres lies in 0..N - h, and a run that ends by itself takes N steps plus h + 1 for every
# re-request.
awk -F, '
    NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i }
    NR == 2 { for (i = 1; i <= NF; i++) row[i] = $i }
    function cell(name) {
        if (!(name in at)) { print "no column " name " in the header"; failed = 1; exit 1 }
        return row[at[name]]
    }
    END {
        if (failed) exit 1
        if (NR != 2) { print "expected a header and one row, got " NR " lines"; exit 1 }
        if (cell("k") != 5 || cell("p") != 99 || cell("h") != 3 || cell("N") != 100 ||
            cell("runs") != 1 || cell("seed") != 1) {
            print "the row does not echo the parameters"; exit 1
        }
        nres = cell("Nres_mean"); steps = cell("steps_mean"); eta = cell("throughput_mean")
        if (nres != int(nres) || nres < 0 || nres > 97) { print "Nres_mean " nres; exit 1 }
        if (cell("Nres_sd") != 0 || cell("Nres_ci95") != 0 || cell("steps_ci95") != 0 ||
            cell("throughput_ci95") != 0) { print "spread of one run is not 0"; exit 1 }
        if (steps != 100 + nres * 4) { print "steps_mean " steps " for Nres " nres; exit 1 }
        if (eta < 100 / steps - 1e-6 || eta > 100 / steps + 1e-6) {
            print "throughput_mean " eta " is not N/steps"; exit 1
        }
        nth = cell("Nres_theory"); eth = cell("throughput_theory")
        if (!(nth > 0 && nth < 97 && eth > 0 && eth < 1)) {
            print "theory values out of range"; exit 1
        }
        # steps_theory = N + Nres_theory (h + 1); p = 99 is an offered value, 0.01 per bit.
        sth = cell("steps_theory")
        if (sth < 100 + nth * 4 - 1e-6 || sth > 100 + nth * 4 + 1e-6) {
            print "steps_theory " sth " does not follow from Nres_theory"; exit 1
        }
        q = cell("q"); P = cell("P")
        if (!(q > 0 && q < 1 && P > q && P < 1) || cell("bit_error_rate") != 0.01) {
            print "q, P or bit_error_rate out of range"; exit 1
        }
        if (cell("protocol") != "blocking") {
            print "protocol " cell("protocol") " is not the default"; exit 1
        }
    }' "$root/point.csv" || fail "the one-point series from the package is wrong"

# The unpacked windows start in English (offscreen, with a scratch home for their settings),
# their catalogue found where the package put it, and keep running until stopped.
mkdir "$root/home"
for program in ulvamir ulvamir-lab ulvamir-protocols; do
    status=0
    language=(--lang en)
    HOME=$root/home XDG_CONFIG_HOME=$root/home/.config QT_QPA_PLATFORM=offscreen \
        timeout 3 "$root/usr/bin/$program" "${language[@]}" >"$root/$program.log" 2>&1 || status=$?
    if [ "$status" -ne 124 ]; then
        cat "$root/$program.log" >&2
        fail "the unpacked $program ended by itself (status $status) instead of running"
    fi
    if grep -q "English texts" "$root/$program.log"; then
        cat "$root/$program.log" >&2
        fail "the unpacked $program did not find its English catalogue"
    fi
    echo "The unpacked $program starts and runs in English"
done
echo "Package checks passed: $deb"
