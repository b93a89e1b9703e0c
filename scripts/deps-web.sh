#!/usr/bin/env bash
# The web build's toolchain and libraries. Emscripten's own ports are downloaded from the internet,
# which these machines cannot reach, so the libraries the desktop links (SDL2, Bullet, FreeType,
# SQLite) are built from Debian's source packages of the same versions, once per machine, into a
# cache outside the clone; later runs find them there and return at once.
#   scripts/deps-web.sh            packages + libraries (what `make web` needs)
#   scripts/deps-web.sh --browser  also the browser test's chromium and its npm client
# Prints the cache's prefix as its last line on success.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${TBX_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tamblerox-web}
prefix=$cache/prefix
src=$cache/src
want_browser=0
[ "${1:-}" = "--browser" ] && want_browser=1

log() { echo "deps-web: $*" >&2; }

if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then SUDO=sudo; else SUDO=; fi
else
  SUDO=
fi
as_root() {
  if [ "$(id -u)" -ne 0 ] && [ -z "$SUDO" ]; then
    log "needs root for: $*"; exit 1
  fi
  $SUDO "$@"
}

# --- Debian packages -----------------------------------------------------------------------------
packages=(emscripten dpkg-dev tcl ninja-build cmake   # tcl: SQLite's source tree makes its amalgamation
  libglm-dev nlohmann-json3-dev libstb-dev                # header-only, used as they are
  python3 librsvg2-bin fonts-quicksand fonts-wqy-microhei # the asset generators, as on the desktop
  gzip)
if [ $want_browser -eq 1 ]; then
  packages+=(chromium)
  # Node.js and npm may come from elsewhere than Debian (any Node.js >= 18 does).
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ $want_browser -eq 1 ]; then
  # The browser test's DevTools client; it drives the system chromium and never fetches a browser.
  if [ ! -d "$here/tests/web/node_modules/puppeteer-core" ]; then
    log "installing puppeteer-core (npm) into tests/web"
    (cd "$here/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >&2)
  fi
fi

# The header-only libraries, linked one by one: /usr/include itself must stay off the web build's
# include path.
mkdir -p "$prefix/include/tbx-headers"
for h in glm nlohmann stb; do
  [ -d "/usr/include/$h" ] || { log "/usr/include/$h is missing"; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/tbx-headers/$h"
done

# --- Libraries from Debian sources ---------------------------------------------------------------
# The stamp names the toolchain and the recipe: a new emscripten or a changed recipe rebuilds.
recipe_hash=$( (emcc --version 2>/dev/null | sed -n 1p; sed -n '/^# --- Libraries/,$p' "$0") | sha256sum | cut -c1-16)
stamp=$prefix/.built-$recipe_hash
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

enable_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then return; fi
  log "enabling Debian source lists"
  local f=/etc/apt/sources.list.d/tamblerox-deb-src.sources
  local tmp; tmp=$(mktemp)
  # The same suites and mirrors as the binary lists, as source lists.
  local found=0
  for s in /etc/apt/sources.list.d/*.sources; do
    [ -f "$s" ] || continue
    [ "$s" = "$f" ] && continue
    if grep -q '^Types:.*\bdeb\b' "$s"; then
      sed -e 's/^Types:.*/Types: deb-src/' "$s" >>"$tmp"; echo >>"$tmp"; found=1
    fi
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$tmp.list" || true
    if [ -s "$tmp.list" ]; then
      as_root cp "$tmp.list" /etc/apt/sources.list.d/tamblerox-deb-src.list; found=1
    fi
    rm -f "$tmp.list"
  fi
  if [ $found -eq 0 ]; then log "no Debian binary lists to mirror as source lists"; exit 1; fi
  [ -s "$tmp" ] && as_root cp "$tmp" "$f"
  rm -f "$tmp"
  as_root apt-get update -qq
}

fetch() { # fetch <source package> -> prints the unpacked folder
  local pkg=$1
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "${pkg}-*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >&2)
    dir=$(find "$src" -maxdepth 1 -type d -name "${pkg}-*" | head -1)
  fi
  [ -n "$dir" ] || { log "apt-get source $pkg gave no folder"; exit 1; }
  echo "$dir"
}

timed() { # timed <name> <command...>
  local name=$1; shift
  local t0=$SECONDS
  log "building $name ..."
  if ! "$@" >"$cache/$name.log" 2>&1; then
    log "building $name failed; the log: $cache/$name.log"; tail -30 "$cache/$name.log" >&2; exit 1
  fi
  log "built $name in $((SECONDS - t0)) s"
}

jobs=${JOBS:-4}
mkdir -p "$src" "$prefix"
enable_deb_src

cmake_lib() { # cmake_lib <source dir> <build dir> <cmake args...>
  local s=$1 b=$2; shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$b" -j "$jobs"
  cmake --install "$b"
}

build_sdl2() {
  local s; s=$(fetch libsdl2)
  # Emscripten's own video, audio and events; no threads, so the page needs no cross-origin isolation.
  cmake_lib "$s" "$cache/build/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
}
build_bullet() {
  local s; s=$(fetch bullet)
  cmake_lib "$s" "$cache/build/bullet" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
    -DBULLET2_MULTITHREADING=OFF -DUSE_DOUBLE_PRECISION=OFF
}
build_freetype() {
  local s; s=$(fetch freetype)
  cmake_lib "$s" "$cache/build/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_sqlite() {
  local s; s=$(fetch sqlite3)
  local b=$cache/build/sqlite
  mkdir -p "$b"
  # The amalgamation is generated by the source tree's own tools, built for this machine.
  if [ ! -f "$b/sqlite3.c" ]; then
    (cd "$b" && "$s/configure" --disable-tcl >/dev/null && make sqlite3.c)
  fi
  # One thread, no extension loading: the page has neither. No WAL: it needs shared memory the
  # browser's file system does not give; the rollback journal leaves every commit in the file
  # itself, which is what the sync to IndexedDB copies.
  emcc -O2 -c "$b/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_OMIT_WAL \
    -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  mkdir -p "$prefix/include"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$b/sqlite3.h" "$prefix/include/"
}

t_all=$SECONDS
mkdir -p "$prefix/lib" "$prefix/include"
timed sdl2 build_sdl2
timed bullet build_bullet
timed freetype build_freetype
timed sqlite build_sqlite
rm -f "$prefix"/.built-*
touch "$stamp"
log "web libraries ready in $prefix ($((SECONDS - t_all)) s)"
echo "$prefix"
