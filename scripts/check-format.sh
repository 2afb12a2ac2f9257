#!/usr/bin/env bash
# Fails when a C or C++ file of the repository does not follow .clang-format.
# Generated files (their first line says so) are left as their generator writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
files=()
while IFS= read -r f; do
  if head -n 1 "$f" | grep -q "do not edit"; then continue; fi
  files+=("$f")
done < <(git ls-files '*.c' '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/kv-format.$$; then
  grep -E "^[^ ].*: (error|warning):" /tmp/kv-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/kv-format.$$
  echo "format: run clang-format -i on the files above" >&2
  exit 1
fi
rm -f /tmp/kv-format.$$
echo "format: every file follows .clang-format"
