# Sourced by the scripts that build Windows libraries from Debian's source packages.
#   ensure_deb_src PACKAGE   adds deb-src entries for the machine's Debian mirrors when apt
#                            has no source of PACKAGE yet (through sudo when not root)

ensure_deb_src() {
    apt-cache showsrc "$1" 2>/dev/null | grep -q "^Package: $1\$" && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "$(basename "$0"): adding deb-src entries for the machine's Debian mirrors" >&2
    local list=/etc/apt/sources.list.d/hueforge-deb-src.sources
    # The same mirrors and suites as the machine's binary packages, for source packages.
    {
        for f in /etc/apt/sources.list.d/*.sources; do
            [ -f "$f" ] && [ "$f" != "$list" ] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /(^|\n)Types:[^\n]*deb([ \n]|$)/ && /debian/ {
                     sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
        done
        if [ -f /etc/apt/sources.list ]; then
            grep -E '^deb[[:space:]]' /etc/apt/sources.list | grep debian |
                sed -E 's/^deb[[:space:]]/deb-src /' | while read -r line; do
                # One-line entries, written in the same deb822 form.
                set -- $line
                shift
                [ "${1#[}" != "$1" ] && shift
                echo "Types: deb-src"; echo "URIs: $1"; echo "Suites: $2"
                shift 2; echo "Components: $*"; echo
            done
        fi
    } | "${sudo[@]}" tee "$list" >/dev/null
    "${sudo[@]}" apt-get update -qq
}
