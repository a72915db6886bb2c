#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Korvane needs.
# Safe to run again; quiet unless something fails.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config mold
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libsqlite3-dev sqlite3 libssl-dev uuid-dev
  libpq-dev postgresql postgresql-contrib
  libgraphicsmagick++1-dev graphicsmagick-libmagick-dev-compat
  libcurl4-openssl-dev
  qt6-base-dev xvfb xauth
  libcairo2-dev libpango1.0-dev fonts-liberation2 fonts-dejavu-core cups-client
  libpoppler-cpp-dev poppler-utils qpdf zbar-tools clang libclang-rt-14-dev libxml2-dev
  libpam0g-dev libpam-modules
  libkrb5-dev gss-ntlmssp media-types
  python3
  locales tzdata
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests run under a Turkish locale (scripts/run_tests.sh): its data must exist.
if ! locale -a 2>/dev/null | grep -qx 'tr_TR.utf8'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i tr_TR -f UTF-8 tr_TR.UTF-8
fi
