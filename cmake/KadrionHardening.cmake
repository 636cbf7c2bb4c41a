# SPDX-License-Identifier: GPL-3.0-or-later
# The distribution's hardening for what we ship: a stronger stack protector, fortified libc calls,
# stack-clash and control-flow protection, and relocations made read-only and bound at start.
# The sanitizer and fuzz builds instrument the code their own way and go without it.
#
# What hardening-check then finds in the programs (README.md, "Set-up", says the same):
# - stack protector, fortification, read-only relocations, immediate binding, PIE: yes;
# - control-flow integrity: every object we compile carries the CET marks (-fcf-protection=full:
#   landing pads for indirect branches, shadow-stack compatible), but the linker marks a program
#   only when all its objects are marked, and Debian 12's C start files (Scrt1.o, crti.o, crtn.o
#   of glibc 2.36, built without CET) are not: the programs stay unmarked, and that glibc would not
#   turn CET on anyway. Forcing the mark (-z ibt) would claim landing pads that crti.o's _init lacks.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)

if(UNIX AND NOT APPLE AND NOT KADRION_SANITIZE AND NOT KADRION_TSAN AND NOT KADRION_BUILD_FUZZ
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    # Control-flow protection exists on x86 only; other targets' compilers refuse the flag.
    check_cxx_compiler_flag(-fcf-protection=full KADRION_HAVE_CF_PROTECTION)
    if(KADRION_HAVE_CF_PROTECTION)
        add_compile_options(-fcf-protection=full)
    endif()
    # Fortification needs the optimiser: a Debug build would only warn. Level 3 also checks the
    # calls whose buffer size is known only at run time (GCC 12, glibc 2.34; older ones take it as
    # level 2). Undefined first: a compiler or CPPFLAGS that sets another level would clash.
    add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
