# Sourced by the other scripts: installs the Debian packages named, when any
# is missing. Needs root on a machine that lacks them.
need_packages() {
    local missing=()
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake g++ make qt6-base-dev libboost-dev qt6-svg-dev libpoppler-qt6-dev libdxflib-dev zlib1g-dev pkg-config libchm-dev fp-utils fonts-liberation2 fonts-crosextra-carlito)
