#!/usr/bin/env bash
# The engine holds the code and the text, and must hand them to nothing but
# its caller: it may use memory, exceptions and the string and container
# internals of the standard library, and nothing else. This lists what the
# engine library takes from outside and fails on anything not allowed
# below: a file or stream, a clock, the environment, a process, a log.
#
# A new dependency that is none of these belongs in the list below.
set -euo pipefail
library=$1

allowed='^(velmora::|__asan|__ubsan|__sanitizer|__lsan|_GLOBAL_OFFSET_TABLE_|_Unwind_|__cxa_|'
allowed+='__gxx_personality|__stack_chk_fail|__popcount[sdt]i2|mem(cpy|set|move|cmp)$|operator (new|delete)|'
# 64-bit division on 32-bit machines, which libgcc does in software.
allowed+='__u?(div|mod)di3$|'
allowed+='std::__throw_|std::(length_error|bad_alloc|logic_error|out_of_range)|'
allowed+='typeinfo for std::|vtable for std::|std::allocator<|std::__cxx11::basic_string<|'
allowed+='std::basic_string<|std::_Function_base|std::__detail::)'

imports=$(nm -u --demangle "$library" | sed -n 's/^ *U //p' | sort -u)
[ -n "$imports" ] || { echo "no imports read from $library" >&2; exit 1; }
denied=$(grep -vE "$allowed" <<<"$imports" || true)
if [ -n "$denied" ]; then
    echo "The engine uses what it must not (or what this list does not know yet):" >&2
    echo "$denied" >&2
    exit 1
fi
echo "engine imports: $(wc -l <<<"$imports") symbols, all allowed"
