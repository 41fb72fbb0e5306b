#!/usr/bin/env bash
# The deb-src entries tools/windows/debian-sources.sh makes from a machine's apt sources: one
# per enabled Debian entry for binary packages, with its mirror, suites, components and key,
# from one-line entries with or without options and from deb822 stanzas.
# debian_sources_test.sh DEBIAN-SOURCES.SH
set -u
# shellcheck source=../../tools/windows/debian-sources.sh
. "$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/etc/apt/sources.list.d"

cat >"$root/etc/apt/sources.list" <<'LIST'
# a comment
deb http://deb.debian.org/debian bookworm main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main # trailing
deb [ trusted=yes arch=amd64,arm64 ] http://mirror.example/debian bookworm-updates main
deb-src http://deb.debian.org/debian bookworm main
deb http://packages.example.com/apt stable main
LIST
cat >"$root/etc/apt/sources.list.d/backports.list" <<'LIST'
deb [signed-by=/etc/keys/a.gpg,/etc/keys/b.gpg] http://deb.debian.org/debian bookworm-backports main
LIST
cat >"$root/etc/apt/sources.list.d/debian.sources" <<'LIST'
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://deb.debian.org/debian-debug
Suites: bookworm-debug
Components: main

Types: deb
URIs: http://deb.debian.org/debian
Suites: experimental
Components: main
Enabled: no

Types: deb
URIs: https://deb.example.org/node
Suites: nodistro
Components: main
LIST

expected='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main contrib

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://mirror.example/debian
Suites: bookworm-updates
Components: main
Trusted: yes

Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Signed-By: /etc/keys/a.gpg /etc/keys/b.gpg
'
actual=$(deb_src_entries "$root")
if [ "$actual" != "${expected%$'\n'}" ]; then
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
    echo "debian-sources: the entries differ (- expected, + made)" >&2
    exit 1
fi
echo "debian-sources: $(grep -c '^Types:' <<<"$actual") deb-src entries, as expected"
