# Cross build for 32-bit Windows with MinGW-w64 (Debian: g++-mingw-w64-i686-posix).
#   cmake -S . -B build-win32 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake \
#     -DVELMORA_BUILD_APP=OFF -DVELMORA_BUILD_BENCH=OFF -DVELMORA_WERROR=ON
# No emulator is set: 32-bit programs need a 32-bit wine, which a kernel
# without 32-bit support cannot run. This build is compiled, not run.
set(VELMORA_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)

# Large-address-aware: on 64-bit Windows such a 32-bit program may use 4 GiB
# instead of 2, which a ciphered text (16 bytes per code unit of the text)
# soon needs. Appended to what MinGW.cmake sets, so -static stays: flags set
# on the command line would replace both.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--large-address-aware")
