#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the project needs.
# Idempotent: when everything is already installed it prints nothing and asks apt nothing.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake g++ make ninja-build pkg-config
  # Qt 6 (widgets-free: Core, Network, Sql-free, Quick, HttpServer for the tests' small fake servers)
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-httpserver-dev qt6-websockets-dev qt6-svg-dev qt6-shadertools-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtquick-shapes
  qml6-module-qtquick-dialogs qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  qml6-module-qt-labs-platform qml6-module-qtcore
  # the file picker's own view, where the desktop offers no native one
  qml6-module-qt-labs-folderlistmodel
  # the in-app web page
  qt6-webengine-dev qml6-module-qtwebengine
  qt6-image-formats-plugins qt6-qpa-plugins
  # libraries
  libssl-dev libsqlite3-dev libgumbo-dev libmd4c-dev libmd4c-html0-dev libmpv-dev
  libqrencode-dev libbenchmark-dev libgl-dev
  # the login token at rest in the system keyring; a private session bus and keyring daemon
  # for the keyring's own test
  qtkeychain-qt6-dev dbus-daemon gnome-keyring
  # fonts, headless display, media tools for demo content and screenshots
  fonts-noto-cjk xvfb xauth ffmpeg
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
