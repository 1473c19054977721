# Cross build for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686-posix).
#   cmake -S . -B build-win32 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
#     -DVELMORA_BUILD_APP=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WERROR=ON
# No emulator is set: 32-bit programs need a 32-bit wine, which a kernel
# without 32-bit support cannot run. This build is compiled, not run.
set(VELMORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
