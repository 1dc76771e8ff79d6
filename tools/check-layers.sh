#!/usr/bin/env bash
# Fails when an object file of a layer opened a header of a layer it may not use, when a file of the
# editors opened a header of an editors' folder it may not use (the template below its kinds, the
# kinds side by side), when the database library or the core platform opened a Qt module beyond
# QtCore, or when a form read the client library's headers other than through the database library. It reads what the compiler opened
# (ninja's dependency log), so it runs after the build. Run by CTest.
#
#   check-layers.sh [SOURCE_DIR [BUILD_DIR [LISTING]]]
#
# LISTING is a file in the format of `ninja -t deps` ("-" for stdin); by default the build's own.
set -euo pipefail
ROOT=$(cd "${1:-$(dirname "$0")/..}" && pwd)
BUILD=${2:-$ROOT/build}
LISTING=${3:-}
if [[ -d $BUILD ]]; then BUILD=$(cd "$BUILD" && pwd); fi

if [[ -z $LISTING ]]; then
  if [[ ! -f $BUILD/build.ninja ]]; then
    echo "check-layers: $BUILD is no Ninja build folder; build it first" >&2
    exit 1
  fi
  LISTING=$(mktemp)
  trap 'rm -f "$LISTING"' EXIT
  ninja -C "$BUILD" -t deps >"$LISTING"
fi

# The database library's files that include the client library's headers themselves: a form opens
# those headers legitimately only through one of them.
CLIENT_INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](ibase\.h|firebird/)'
GATEWAYS=$(cd "$ROOT" && grep -rlE "$CLIENT_INCLUDE" dblib | tr '\n' ' ' || true)
# Our other files that include them: a form opening one reads the client library itself. A batched
# (unity) object lists a header once, where its first unit opened it, so this holds for the later units.
READERS=$(cd "$ROOT" && grep -rlE --include='*.cpp' --include='*.h' "$CLIENT_INCLUDE" \
  platform components foundation main editors | tr '\n' ' ' || true)

awk -v root="$ROOT" -v build="$BUILD" -v gateways="$GATEWAYS" -v readers="$READERS" '
function normal(p,    parts, n, i, out, k) {
  if (substr(p, 1, 1) != "/") p = build "/" p
  if (p !~ /\/\.\.?\//) return p
  n = split(p, parts, "/")
  k = 0
  for (i = 2; i <= n; i++) {
    if (parts[i] == "" || parts[i] == ".") continue
    if (parts[i] == "..") { if (k > 0) k--; continue }
    stack[++k] = parts[i]
  }
  out = ""
  for (i = 1; i <= k; i++) out = out "/" stack[i]
  return out
}
# The layer of a file of the source tree, by its folder; "top" for the folders no layer may use.
function layer_of(rel) {
  if (rel ~ /^platform\/core\//) return "platform_core"
  if (rel ~ /^platform\/gui\//) return "platform_gui"
  if (rel ~ /^(dblib|components|foundation|main|editors)\//) { split(rel, f, "/"); return f[1] }
  return "top"
}
# The folder of editors/ a file of the editors is in ("tables" for tables/pages and tables/system).
function editors_folder(rel,    f) { split(rel, f, "/"); return f[2] }
function is_form(rel) { return rel ~ /^(components|foundation\/forms|main|editors)\// }
function report(what) {
  if (!(what in seen)) { seen[what] = 1; print "check-layers: " what > "/dev/stderr"; failures++ }
}
BEGIN {
  may["platform_core"] = " platform_core "
  may["platform_gui"] = " platform_core platform_gui "
  may["dblib"] = " platform_core dblib "
  may["components"] = " platform_core platform_gui dblib components "
  may["foundation"] = " platform_core platform_gui dblib components foundation "
  may["main"] = " platform_core platform_gui dblib components foundation main "
  may["editors"] = " platform_core platform_gui dblib components foundation editors "
  # Inside editors/: the template (with the cell viewers it and the table kinds share) uses no kind;
  # a kind, and any folder not named here, uses the template and its own folder.
  inside["template"] = " template "
  inside["objects"] = " template objects "
  inside["security"] = " template security "
  inside["tables"] = " template tables "
  n = split(gateways, g, " ")
  for (i = 1; i <= n; i++) gateway[g[i]] = 1
  n = split(readers, r, " ")
  for (i = 1; i <= n; i++) reader[r[i]] = 1
  rootslash = root "/"; buildslash = build "/"
  object = ""
}
/^[^ \t]/ {
  # "dir/CMakeFiles/<target>.dir/<source>.o: #deps N, ..." starts an object file.
  object = ""
  if (match($0, /CMakeFiles\/[^\/]+\.dir\//)) {
    target = substr($0, RSTART + 11, RLENGTH - 16)
    if (target in may) { object = target; layer = target; source = ""; form = 0; clientseen = 0; nproj = 0 }
  }
  next
}
object != "" && /^[ \t]+[^ \t]/ {
  path = $0; sub(/^[ \t]+/, "", path)
  path = normal(path)
  if (source == "") {
    # The first dependency is the compiled source; a generated one (moc) is the target'"'"'s own.
    source = path
    if (index(path, rootslash) == 1 && index(path, buildslash) != 1) {
      source = substr(path, length(rootslash) + 1)
      form = is_form(source)
    } else {
      form = (layer == "components" || layer == "main" || layer == "editors")
    }
    objects++
    next
  }
  if (index(path, buildslash) == 1) next
  if (index(path, rootslash) == 1) {
    rel = substr(path, length(rootslash) + 1)
    if (rel ~ /\.cpp$/) {
      # A batched object compiles several sources: each one opened starts the next unit.
      source = rel; form = is_form(rel); clientseen = 0; nproj = 0
    }
    if (form && (rel in reader))
      report(source " (a form) reads the client library " (rel == source ? "itself" : "through " rel) "; forms reach the client library through dblib")
    home = layer_of(rel)
    if (index(may[layer], " " home " ") == 0)
      report(source " (" layer ") opened " rel ", a header of " (home == "top" ? "a program or test" : "layer " home))
    else if (home == "editors" && source ~ /^editors\//) {
      from = editors_folder(source); to = editors_folder(rel)
      uses = (from in inside) ? inside[from] : " template " from " "
      if (index(uses, " " to " ") == 0) report(source " (editors/" from ") opened " rel ", a header of editors/" to)
    }
    project[++nproj] = rel
    next
  }
  if ((layer == "dblib" || layer == "platform_core") && match(path, /\/qt6\/(Qt[A-Za-z0-9]+|Qsci)\//)) {
    module = substr(path, RSTART + 5, RLENGTH - 6)
    if (module != "QtCore") report(source " (" layer ") opened " path ", beyond QtCore")
  }
  if (form && !clientseen && (path ~ /\/ibase\.h$/ || path ~ /\/firebird\//)) {
    # Where the compiler first opened a client header: walking back through the database library'"'"'s
    # own files, a gateway must come before any other file of ours.
    clientseen = 1
    through = 0
    for (i = nproj; i >= 1; i--) {
      if (project[i] in gateway) { through = 1; break }
      if (project[i] !~ /^dblib\//) break
    }
    if (!through) report(source " (a form) read " path " itself; forms reach the client library through dblib")
  }
}
END {
  if (objects == 0) {
    print "check-layers: the dependency log lists no object of a layer; build first" > "/dev/stderr"
    exit 1
  }
  if (failures) {
    print "check-layers: " failures " header(s) opened across layers" > "/dev/stderr"
    exit 1
  }
  print "check-layers: " objects " objects open only headers of their own and lower layers"
}
' "$([[ $LISTING == - ]] && echo /dev/stdin || echo "$LISTING")"
