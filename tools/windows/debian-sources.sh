# Sourced by the scripts that build Windows libraries from Debian's source packages.
#   ensure_deb_src PACKAGE   adds deb-src entries for the machine's Debian mirrors when apt
#                            has no source of PACKAGE yet (through sudo when not root)
#   deb_src_entries [ROOT]   prints those entries, made from the binary package entries under
#                            ROOT/etc/apt (default: the machine's own)

ensure_deb_src() {
    apt-cache showsrc "$1" 2>/dev/null | grep -q "^Package: $1\$" && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "$(basename "$0"): adding deb-src entries for the machine's Debian mirrors" >&2
    deb_src_entries | "${sudo[@]}" tee /etc/apt/sources.list.d/hueforge-deb-src.sources >/dev/null
    "${sudo[@]}" apt-get update -qq
}

# The same mirrors, suites and keys as the enabled Debian entries for binary packages, as
# deb822 stanzas for source packages.
deb_src_entries() {
    local root=${1:-} f
    for f in "$root"/etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && [ "${f##*/}" != hueforge-deb-src.sources ] || continue
        awk 'BEGIN { RS = "" }
             {
                 types = ""; uris = ""; enabled = "yes"
                 n = split($0, lines, "\n")
                 for (i = 1; i <= n; i++) {
                     if (lines[i] ~ /^Types:/) types = " " substr(lines[i], 7) " "
                     if (lines[i] ~ /^URIs:/) uris = lines[i]
                     if (lines[i] ~ /^Enabled:/) { enabled = substr(lines[i], 9); gsub(/[ \t]/, "", enabled) }
                 }
                 gsub(/[ \t]+/, " ", types)
                 if (types !~ / deb / || types ~ / deb-src / || enabled == "no" || uris !~ /debian/)
                     next
                 out = ""
                 for (i = 1; i <= n; i++) {
                     if (lines[i] ~ /^#/) continue
                     out = out (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i]) "\n"
                 }
                 printf "%s\n", out
             }' "$f"
    done
    for f in "$root"/etc/apt/sources.list "$root"/etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        one_line_entries <"$f"
    done
}

# One-line entries, "deb [option=value ...] URI SUITE [COMPONENT ...]": the options that say
# how the archive is verified carry over, the others (architectures, languages) do not
# concern source packages.
one_line_entries() {
    local entry='^deb[[:space:]]+(\[([^]]*)\][[:space:]]*)?([^[:space:]]+)[[:space:]]+([^[:space:]]+)[[:space:]]*(.*)$'
    local line options uri suite components option
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%%#*}
        [[ $line =~ $entry ]] || continue
        options=${BASH_REMATCH[2]} uri=${BASH_REMATCH[3]} suite=${BASH_REMATCH[4]}
        components=${BASH_REMATCH[5]}
        [[ $uri == *debian* ]] || continue
        echo "Types: deb-src"
        echo "URIs: $uri"
        echo "Suites: $suite"
        # shellcheck disable=SC2086 # the components, one word each
        [ -z "${components//[[:space:]]/}" ] || echo "Components:" $components
        for option in $options; do
            case $option in
            signed-by=*) echo "Signed-By: ${option#*=}" | tr ',' ' ' ;;
            trusted=*) echo "Trusted: ${option#*=}" ;;
            esac
        done
        echo
    done
}
