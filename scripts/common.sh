# Shared by scripts/play and scripts/test: install what is missing, configure
# and build. Sourced, not run.
set -euo pipefail

DRAVLENS_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# install_missing_packages LIST... : the packages named in the lists (files in
# scripts/, one package a line) that are not installed yet.
install_missing_packages() {
  local missing=()
  local pkg list
  for list in "$@"; do
    while read -r pkg; do
      [[ -z "$pkg" || "$pkg" == \#* ]] && continue
      if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$pkg")
      fi
    done < "$DRAVLENS_ROOT/scripts/$list"
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

# configure_and_build BUILD_DIR TARGET [cmake options...]; TARGET "all" builds everything
configure_and_build() {
  local build=$1 target=$2
  shift 2
  cmake -S "$DRAVLENS_ROOT" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" --target "$target"
}
