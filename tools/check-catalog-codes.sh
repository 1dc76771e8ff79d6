#!/usr/bin/env bash
# Fails when a file of the program decodes a catalog code by hand instead of through its one decoder
# (PxoTriggerType, PxoCatalogCodes, PxoDataType): an SQL CASE that turns a code column into words, a
# trigger's action written out, or an exact number's type text written out. Each place that may do
# so is in the reviewed list below, with its reason. Run by CTest.
#
#   check-catalog-codes.sh [SOURCE_DIR]
set -euo pipefail
ROOT=$(cd "${1:-$(dirname "$0")/..}" && pwd)
cd "$ROOT"

# file<TAB>text its line holds<TAB>why
REVIEWED=$(
  cat <<'LIST'
editors/tables/TablePageStatements.cpp	case rdb$index_type	the indices page's "Descendente" column: whether the one descending value is stored
editors/objects/TriggerStatements.cpp	"	the action box's fourteen items, offered to type a new trigger
editors/objects/uGatilhos.cpp	setEditText("BEFORE INSERT")	the action a new trigger starts from
foundation/datamodule/uFieldProperties.cpp	NUMERIC(	the cast targets a select list reads a column through for older clients
LIST
)

failures=0
# Hits: "file:line:text" lines; one whose file and text a reviewed row names passes.
check() {
  local why=$1 hit file text allowed rfile rtext
  while IFS= read -r hit; do
    [[ -z $hit ]] && continue
    file=${hit%%:*}
    text=${hit#*:}
    text=${text#*:}
    allowed=0
    while IFS=$'\t' read -r rfile rtext _; do
      if [[ $rfile == "$file" && ${text,,} == *"${rtext,,}"* ]]; then allowed=1; fi
    done <<<"$REVIEWED"
    ((allowed)) && continue
    echo "check-catalog-codes: $(cut -d: -f1,2 <<<"$hit"): $why" >&2
    failures=$((failures + 1))
  done
}

FOLDERS=(platform components foundation main editors dblib app)
# The lines of code that hold the pattern, comments cut off (a comment may name what it describes),
# but those of the files skipped.
code_lines() {
  grep -rniE --include='*.cpp' --include='*.h' "$1" "${FOLDERS[@]}" 2>/dev/null |
    sed -E 's#^([^:]+:[0-9]+:)([[:space:]]*//.*|(.*[^:])[[:space:]]//.*)$#\1\3#' |
    grep -iE "^[^:]+:[0-9]+:.*($1)" | grep -vE "^(${2:-/})" || true
}

CODES='field_type|field_sub_type|trigger_type|[a-z_]*mechanism|constraint_type|character_set_id|collation_id|index_type|return_argument'
check "an SQL CASE over a catalog code: read the number and decode it by its rule" < <(
  code_lines "case[[:space:]]+[a-z0-9_.]*rdb\\\$($CODES)\\b")
check "a trigger's action written out: TriggerTypeText and TriggerTypeOfText know its words" < <(
  code_lines '"(BEFORE|AFTER) (INSERT|UPDATE|DELETE)|"ON (CONNECT|DISCONNECT|TRANSACTION )' \
    'dblib/client/PxoTriggerType\.(h|cpp):')
check "a type's text written out: DataTypeText writes it from the one type value" < <(
  code_lines '"(NUMERIC|DECIMAL)\(' 'dblib/client/PxoDataType\.cpp:')

if ((failures > 0)); then
  echo "check-catalog-codes: $failures place(s) decode a catalog code by hand" >&2
  exit 1
fi
