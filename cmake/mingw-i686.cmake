# Cross compiling for 32-bit Windows with Debian's mingw-w64 (i686).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(RB_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${RB_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${RB_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${RB_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${RB_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${RB_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns about std::string concatenations inlined at -O3 with a
# -Wrestrict false positive (overlap of 2 GiB copies) that says nothing about
# this code.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")
