#!/usr/bin/env bash
# The web build: the game compiled for wasm32 (clang 19, WASI) and written as a static site to
# build-web/site/, then served at http://127.0.0.1:8080/ (a phone on the same network can open
# the machine's address instead: pass --host 0.0.0.0).
#
#   scripts/web.sh [--port N] [--host ADDR] [--build-only] [--test]
#
# Everything comes from Debian: clang-19, lld-19 and wasi-libc as packages (scripts/setup.sh
# installs them), and two source packages fetched with a private apt source list (the machine's
# own lists are not touched): llvm-toolchain-19, whose libc++, libc++abi and libunwind are
# rebuilt with wasm exceptions and <filesystem> (Debian's prebuilt wasm32 ones have both
# switched off), in the version apt-get source gives, and bullet. Those are built once into the
# cache, $FROSTLINE_WEB_CACHE (default ~/.cache/frostline-web), and reused by every later build;
# the game itself builds in build-web/ (set BUILD_WEB_DIR to move it; JOBS to use fewer cores,
# at most 6 by default). --test builds, then runs tests/web (the headless game under node's
# WASI, the page in headless Chromium), which need Node.js 20.10 or newer, npm and chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
port=8080
host=127.0.0.1
serve=1
test=0
while (($#)); do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    --test) test=1; serve=0; shift ;;
    -h | --help) sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

cache=${FROSTLINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/frostline-web}
build=${BUILD_WEB_DIR:-$root/build-web}
jobs=${JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
bullet_version=3.24
# Bump when the way the runtimes are built below changes, so every cache rebuilds them; a change
# to the wasi-libc compatibility files does so by itself.
runtime_recipe=1
compat_hash=$(cat "$root"/cmake/wasi/WasiCompat.c "$root"/cmake/wasi/include/*.h \
  "$root"/cmake/wasi/include/sys/*.h | sha256sum | cut -c1-8)

# The LLVM whose runtimes are built: the version of the llvm-toolchain-19 source that apt-get
# source gave (kept under the cache), or, before anything was fetched, the installed clang-19's,
# which is the version the same lists give.
llvm_source_version() {
  local tarball
  tarball=$(ls "$cache"/src/llvm-toolchain-19_*.orig.tar.xz 2>/dev/null | sort -V | tail -n 1)
  if [ -n "$tarball" ]; then
    tarball=$(basename "$tarball" .orig.tar.xz)
    echo "${tarball#llvm-toolchain-19_}"
  else
    dpkg-query -W -f='${Version}' clang-19 | sed -E 's/^[0-9]+://; s/-[^-]*$//'
  fi
}
runtimes_folder() {
  echo "$cache/runtimes-$llvm_version-bullet-$bullet_version-r$runtime_recipe-$compat_hash"
}

# apt-get source through a source list of our own under the cache.
fetch_sources() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$cache/src"
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  cat >"$apt/sources.list" <<EOF
deb-src http://deb.debian.org/debian $codename main
deb-src http://deb.debian.org/debian $codename-updates main
deb-src http://deb.debian.org/debian-security $codename-security main
EOF
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update -qq
  (cd "$cache/src" && apt-get "${opts[@]}" source --download-only -qq "$@") || {
    echo "web: needs the Debian source packages $* from the deb-src lines of $codename" \
      "(llvm-toolchain-19 is the one clang-19 is built from), which apt-get source could not" \
      "fetch" >&2
    return 1
  }
}

# The sources, fetched when they are not in the cache yet; the runtimes are then named after the
# LLVM version that came.
fetch_missing_sources() {
  ls "$cache"/src/llvm-toolchain-19_"$llvm_version".orig.tar.xz \
    "$cache"/src/bullet_"$bullet_version"*.orig.tar.xz >/dev/null 2>&1 && return 0
  fetch_sources llvm-toolchain-19 bullet || exit 1
  local fetched
  fetched=$(llvm_source_version)
  if [ "$fetched" != "$llvm_version" ]; then
    echo "web: apt-get source gave llvm-toolchain-19 $fetched (clang-19 is $llvm_version):" \
      "the runtimes are built from $fetched"
    llvm_version=$fetched
    runtimes=$(runtimes_folder)
  fi
}

build_runtimes() {
  local src=$cache/src work=$cache/work
  rm -rf "$work" "$runtimes.tmp"
  mkdir -p "$work" "$runtimes.tmp/lib" "$runtimes.tmp/include"
  echo "web: unpacking libc++, libc++abi and libunwind from llvm-toolchain-19"
  local llvm=$work/llvm-toolchain-19_$llvm_version
  local parts=() d
  for d in libcxx libcxxabi libunwind runtimes cmake llvm/cmake llvm/utils/llvm-lit third-party; do
    parts+=("llvm-toolchain-19_$llvm_version/$d")
  done
  tar xf "$src"/llvm-toolchain-19_"$llvm_version".orig.tar.xz -C "$work" "${parts[@]}"

  echo "web: building libc++ and libc++abi for wasm32-wasi (exceptions and filesystem on)"
  local compat=$root/cmake/wasi
  local flags="-O2 -fwasm-exceptions -fno-stack-protector -isystem $compat/include -include wasi_compat.h"
  cmake -G Ninja -S "$llvm/runtimes" -B "$work/runtimes" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
    -DCMAKE_AR="$(command -v llvm-ar-19)" -DCMAKE_RANLIB="$(command -v llvm-ranlib-19)" \
    -DCMAKE_C_COMPILER_TARGET=wasm32-unknown-wasi -DCMAKE_CXX_COMPILER_TARGET=wasm32-unknown-wasi \
    -DCMAKE_C_COMPILER_WORKS=ON -DCMAKE_CXX_COMPILER_WORKS=ON -DLLVM_COMPILER_CHECKED=ON \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_INSTALL_PREFIX="$runtimes.tmp" \
    -DLLVM_ENABLE_RUNTIMES="libcxx;libcxxabi" -DLIBCXX_CXX_ABI=libcxxabi \
    -DLIBCXX_USE_COMPILER_RT=ON -DLIBCXXABI_USE_COMPILER_RT=ON -DLIBCXX_HAS_MUSL_LIBC=ON \
    -DLIBCXX_ENABLE_STATIC_ABI_LIBRARY=ON -DLIBCXX_ENABLE_SHARED=OFF -DLIBCXXABI_ENABLE_SHARED=OFF \
    -DLIBCXX_ENABLE_EXCEPTIONS=ON -DLIBCXXABI_ENABLE_EXCEPTIONS=ON -DLIBCXX_ENABLE_FILESYSTEM=ON \
    -DLIBCXX_ENABLE_THREADS=OFF -DLIBCXX_HAS_PTHREAD_API=OFF -DLIBCXXABI_ENABLE_THREADS=OFF \
    -DLIBCXXABI_HAS_PTHREAD_API=OFF -DLIBCXXABI_USE_LLVM_UNWINDER=OFF \
    -DLIBCXX_ENABLE_EXPERIMENTAL_LIBRARY=OFF -DLIBCXX_ENABLE_TIME_ZONE_DATABASE=OFF \
    -DLIBCXX_INCLUDE_TESTS=OFF -DLIBCXX_INCLUDE_BENCHMARKS=OFF -DLIBCXXABI_INCLUDE_TESTS=OFF \
    >"$work/runtimes.log" 2>&1 || { tail -30 "$work/runtimes.log"; return 1; }
  ninja -C "$work/runtimes" -j "$jobs" install >>"$work/runtimes.log" 2>&1 ||
    { grep -m 20 -E 'error|FAILED' "$work/runtimes.log"; return 1; }

  # libc++abi's wasm exceptions unwind through libunwind's small wasm part only.
  local wasm_cc=(clang-19 --target=wasm32-unknown-wasi -O2 -DNDEBUG -fwasm-exceptions)
  "${wasm_cc[@]}" -D_LIBUNWIND_HIDE_SYMBOLS -I"$llvm/libunwind/include" \
    -c "$llvm/libunwind/src/Unwind-wasm.c" -o "$work/Unwind-wasm.o"
  llvm-ar-19 rcs "$runtimes.tmp/lib/libunwind.a" "$work/Unwind-wasm.o"
  "${wasm_cc[@]}" -isystem "$compat/include" -c "$compat/WasiCompat.c" -o "$work/WasiCompat.o"
  llvm-ar-19 rcs "$runtimes.tmp/lib/libwasi-compat.a" "$work/WasiCompat.o"

  echo "web: building Bullet $bullet_version for wasm32-wasi"
  tar xf "$src"/bullet_"$bullet_version"*.orig.tar.xz -C "$work"
  local bullet
  bullet=$(echo "$work"/bullet3-"$bullet_version"*/src)
  local unit lib
  for unit in LinearMath:btLinearMathAll BulletCollision:btBulletCollisionAll \
    BulletDynamics:btBulletDynamicsAll; do
    lib=${unit%%:*}
    clang++-19 --target=wasm32-unknown-wasi -std=c++17 -O2 -DNDEBUG -fwasm-exceptions -w \
      -nostdinc++ -isystem "$runtimes.tmp/include/c++/v1" -I"$bullet" \
      -c "$bullet/${unit#*:}.cpp" -o "$work/$lib.o" &
  done
  wait
  for lib in LinearMath BulletCollision BulletDynamics; do
    llvm-ar-19 rcs "$runtimes.tmp/lib/lib$lib.a" "$work/$lib.o"
  done
  mkdir -p "$runtimes.tmp/include/bullet"
  (cd "$bullet" && find . -name '*.h' -exec cp --parents {} "$runtimes.tmp/include/bullet/" \;)
  rm -rf "$work"
  mv "$runtimes.tmp" "$runtimes"
}

# The site as an app a phone installs and plays offline: the icons its manifest names, and the
# service worker with the list of the site's files and a version hashed from them, so a changed
# site replaces what the browser kept.
write_installable() {
  mkdir -p "$build/site/icons"
  cp "$root"/desktop/icons/*.png "$build/site/icons/"
  node "$root/engine/web/precache.mjs" "$build/site"
}

# Debian's header-only libraries, seen by the web build without the rest of /usr/include.
link_headers() {
  local deps=$runtimes/include/deps h
  mkdir -p "$deps"
  for h in nlohmann glm CLI stb GL KHR; do
    ln -sfn "/usr/include/$h" "$deps/$h"
  done
}

build_game() {
  # The toolchain bakes the runtimes' folder into the compiler flags at the first configure: a
  # build folder made with other runtimes starts its configuration afresh.
  if [ "$(cat "$build/.runtimes" 2>/dev/null)" != "$runtimes" ]; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
  fi
  mkdir -p "$build"
  echo "$runtimes" >"$build/.runtimes"
  # Optimised as the native build is (RelWithDebInfo: -O2), without its debug information:
  # CMake's Release would be -O3, which is no faster here and makes more code for the browser to
  # compile.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/WasiToolchain.cmake" -DFROSTLINE_WASI_ROOT="$runtimes" \
    -DFROSTLINE_WERROR="${WERROR:-OFF}" >/dev/null
  cmake --build "$build" -j "$jobs"
}

write_site() {
  local site=$build/site
  rm -rf "$site"
  mkdir -p "$site/fonts"
  cp "$root"/engine/web/site/* "$site/"
  cp "$build/app/web/frostline-web.wasm" "$site/"
  cp -r "$root/content" "$site/content"
  # The bold face the native build draws with (the renderer takes the first font it finds).
  cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf "$site/fonts/"
  # The page preloads every file of the listing into its in-memory file system.
  (cd "$site" && find content fonts -type f | LC_ALL=C sort >files.txt)
  echo "web: site written to $site ($(du -sh "$site" | cut -f1), $(tar czf - -C "$site" . | wc -c) bytes gzipped)"
}

if ((test)); then
  "$root/scripts/setup.sh" web webtest
else
  "$root/scripts/setup.sh" web
fi
llvm_version=$(llvm_source_version)
runtimes=$(runtimes_folder)
start=$SECONDS
if [ ! -d "$runtimes" ]; then
  fetch_missing_sources
fi
if [ ! -d "$runtimes" ]; then
  build_runtimes
  echo "web: runtimes built into $runtimes in $((SECONDS - start)) s"
fi
link_headers
build_game
write_site
write_installable
if ((test)); then
  export FROSTLINE_WEB_BUILD=$build
  exec "$root/tests/web/run.sh"
fi
if ((serve)); then
  echo "web: serving http://$host:$port/ (Ctrl-C stops)"
  exec node "$root/engine/web/serve.mjs" "$build/site" "$host" "$port"
fi
