# Shared by scripts/run and scripts/test: installs the Debian packages the
# build needs when any is missing, then configures and builds one tree.
# Usage (sourced): tm_setup <build-dir> <cmake options...>
set -euo pipefail

TM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TM_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-translations-l10n
  libjpeg62-turbo-dev libgif-dev libcurl4-openssl-dev libsodium-dev
  libfreetype-dev libfontconfig-dev fontconfig fonts-liberation2 fonts-dejavu-core
  libgtest-dev libgmock-dev
  gerbv libgtk2.0-dev
  clang libclang-rt-14-dev
  python3-pyftpdlib python3-openssl
  poppler-utils python3-pil libjpeg-turbo-progs emf2svg printemf libreoffice-draw-nogui
  xvfb xdotool imagemagick
  libreoffice-writer-nogui unrtf
  # The install checks: validators, the MIME and desktop databases, the
  # package tools, hardening-check.
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl dpkg-dev file lintian devscripts
)

tm_install_packages() {
  local missing=()
  for p in "${TM_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# TM_JOBS caps the parallel jobs (all cores by default); TM_BUILD_ARGS adds
# arguments to the build command (a --target, say).
TM_BUILD_ARGS=()
tm_build() {
  local dir="$1"; shift
  mkdir -p "$dir"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$TM_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" --parallel "${TM_JOBS:-$(nproc)}" "${TM_BUILD_ARGS[@]}"
}
