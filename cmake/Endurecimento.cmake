# Hardening of every binary of the tree, with the flags Debian builds its packages with
# (dpkg-buildflags): fortified libc calls and a stack protector in optimised builds, and a
# read-only relocation table resolved at start-up. The compiler makes position-independent
# executables by default. Included before any target is declared.
include(CheckCXXCompilerFlag)

# glibc fortifies only optimised code (and warns about an unoptimised build).
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
check_cxx_compiler_flag(-fstack-protector-strong FILA_TEM_STACK_PROTECTOR)
if(FILA_TEM_STACK_PROTECTOR)
  add_compile_options(-fstack-protector-strong)
endif()
add_compile_options(-Wformat -Werror=format-security)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
