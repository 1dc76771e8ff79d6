#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use, or when the database
# library or the core platform reaches a Qt module other than QtCore. Run by CTest.
set -euo pipefail
ROOT=${1:-$(dirname "$0")/..}
cd "$ROOT"
QT_ROOT=$(dirname "$(dirname "$(find /usr/include -path '*qt6/QtCore/QString' -print -quit)")")

# The layer of a file, by its folder.
layer_of() {
  case $1 in
    platform/core/*) echo platform_core ;;
    platform/gui/*) echo platform_gui ;;
    dblib/*) echo dblib ;;
    components/*) echo components ;;
    foundation/*) echo foundation ;;
    main/*) echo main ;;
    editors/*) echo editors ;;
    app/*) echo app ;;
    *) echo other ;;
  esac
}

# The layers each layer may include from (its own among them).
allowed() {
  case $1 in
    platform_core) echo "platform_core" ;;
    platform_gui) echo "platform_core platform_gui" ;;
    dblib) echo "platform_core dblib" ;;
    components) echo "platform_core platform_gui dblib components" ;;
    foundation) echo "platform_core platform_gui dblib components foundation" ;;
    main) echo "platform_core platform_gui dblib components foundation main" ;;
    editors) echo "platform_core platform_gui dblib components foundation editors" ;;
    *) echo "*" ;;
  esac
}

declare -A HOME_OF
while IFS= read -r f; do
  HOME_OF[$(basename "$f")]=$(layer_of "$f")
done < <(find platform dblib components foundation main editors app -type f 2>/dev/null | grep -E '\.(h|hpp)$')

failures=0
while IFS= read -r file; do
  own=$(layer_of "$file")
  may=$(allowed "$own")
  [[ $may == "*" ]] && continue
  while IFS= read -r line; do
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=$(basename "${BASH_REMATCH[1]}")
      home=${HOME_OF[$header]:-}
      if [[ -n $home && " $may " != *" $home "* ]]; then
        echo "$file: includes $header of layer $home" >&2
        failures=$((failures + 1))
      fi
    elif [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z/]+)\> ]]; then
      [[ $own == dblib || $own == platform_core ]] || continue
      header=${BASH_REMATCH[1]}
      [[ -e $QT_ROOT/QtCore/$header || -e $QT_ROOT/$header && $header == QtCore/* ]] && continue
      if compgen -G "$QT_ROOT/Qt*/$header" >/dev/null || [[ -e $QT_ROOT/$header ]]; then
        echo "$file: includes <$header>, beyond QtCore" >&2
        failures=$((failures + 1))
      fi
    fi
  done <"$file"
done < <(find platform dblib components foundation main editors app -type f 2>/dev/null | grep -E '\.(h|cpp|c)$')

if ((failures)); then
  echo "check-layers: $failures include(s) across layers" >&2
  exit 1
fi
echo "check-layers: every include stays within its layer"
