# Cross build for 32-bit Linux (Debian: g++-i686-linux-gnu), run under the
# user-mode emulator (Debian: qemu-user-static) on a kernel that runs no
# 32-bit code itself; scripts/i686-check uses it.
#   cmake -S . -B build-i686 -G Ninja \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-linux-gnu.cmake \
#     -DVELMORA_BUILD_APP=OFF -DVELMORA_BUILD_BENCH=OFF
# The compiler's default is i686 without SSE2, so this build runs the
# engine's portable code.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static programs need no 32-bit loader or C++ library on the machine that
# runs them; the C library still loads its character-set modules (iconv)
# at run time, from where a 32-bit Debian keeps them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# On a 64-bit Debian the 32-bit modules are in /usr/lib32/gconv
# (libc6-i386). The emulator hands the variable to the program only, and a
# program it starts inherits it.
set(VELMORA_I686_GCONV_PATH /usr/lib32/gconv CACHE PATH "32-bit iconv modules for the tests")
find_program(VELMORA_QEMU_I386 NAMES qemu-i386-static qemu-i386 NO_CMAKE_FIND_ROOT_PATH)
if(VELMORA_QEMU_I386)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    ${VELMORA_QEMU_I386} -E GCONV_PATH=${VELMORA_I686_GCONV_PATH})
endif()
