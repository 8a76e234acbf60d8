# Cross-building the DOS program for 32-bit protected mode with clang and lld:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/dos-i386.cmake
# No exceptions, no RTTI, x87 floating point, no system libraries; the C library and
# the C++ support are the program's own (platform/dos/runtime), the C++
# library's headers are libstdc++'s 32-bit ones (scripts/install-deps dos).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(WRENBAY_DOS ON)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(dos_triple i386-unknown-none-elf)
set(CMAKE_C_COMPILER_TARGET ${dos_triple})
set(CMAKE_CXX_COMPILER_TARGET ${dos_triple})
set(CMAKE_ASM_COMPILER_TARGET ${dos_triple})
# Nothing links without the runtime, so the compiler checks build a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

execute_process(COMMAND clang -print-resource-dir OUTPUT_VARIABLE dos_clang_resources OUTPUT_STRIP_TRAILING_WHITESPACE)
# compiler-rt's builtins (64-bit division and such) are freestanding code.
execute_process(COMMAND clang --target=i386-linux-gnu --rtlib=compiler-rt -print-libgcc-file-name
                OUTPUT_VARIABLE WRENBAY_DOS_BUILTINS OUTPUT_STRIP_TRAILING_WHITESPACE)
set(dos_gcc_version 12)
set(dos_libstdcxx /usr/include/c++/${dos_gcc_version})
set(dos_libstdcxx_config /usr/include/x86_64-linux-gnu/c++/${dos_gcc_version}/32)
if(NOT EXISTS ${dos_libstdcxx_config}/bits/c++config.h OR NOT EXISTS ${WRENBAY_DOS_BUILTINS})
    message(FATAL_ERROR "The DOS build needs libstdc++'s 32-bit headers and compiler-rt: scripts/install-deps dos")
endif()
set(dos_runtime_include ${CMAKE_CURRENT_LIST_DIR}/../platform/dos/runtime/include)

# -march=pentium: no cmov, SSE or later instructions (DOSBox runs none of them).
# The program is compiled hosted: the runtime is its hosted C and C++
# implementation (freestanding C++ would not even give main C linkage); the
# runtime's own sources are compiled freestanding (platform/dos/runtime).
set(dos_flags "-march=pentium -mno-sse -mno-mmx -fno-pic -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -fdata-sections")
# libstdc++'s C wrappers include_next the runtime's C headers, so these come after them.
set(dos_c_includes "-nostdinc -isystem ${dos_runtime_include} -isystem ${dos_clang_resources}/include")
set(dos_cxx_includes "-nostdinc -isystem ${dos_libstdcxx} -isystem ${dos_libstdcxx_config} -isystem ${dos_libstdcxx}/backward -isystem ${dos_runtime_include} -isystem ${dos_clang_resources}/include")
set(CMAKE_C_FLAGS_INIT "${dos_flags} ${dos_c_includes}")
set(CMAKE_CXX_FLAGS_INIT "${dos_flags} -fno-exceptions -fno-rtti -fuse-init-array ${dos_cxx_includes}")
set(CMAKE_ASM_FLAGS_INIT "${dos_flags}")
# ld.lld itself links (clang's driver would hand a bare-metal link to gcc).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m elf_i386 -static --gc-sections")
set(CMAKE_CXX_LINK_EXECUTABLE "ld.lld <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")
set(CMAKE_C_LINK_EXECUTABLE "ld.lld <CMAKE_C_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> <LINK_LIBRARIES>")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
