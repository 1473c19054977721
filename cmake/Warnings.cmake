# Warnings are set per target so that third-party code we compile is not
# held to our standard. VELMORA_WERROR turns them into errors (the 32-bit
# cross build uses it: that is where size_t and long mistakes surface).
option(VELMORA_WERROR "Treat warnings as errors" OFF)

function(velmora_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
  else()
    target_compile_options(${target} PRIVATE
      -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
      -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
      -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
      # A switch over an enum names every value: a command or a case added
      # later fails to build where it is left out.
      -Werror=switch)
    if(VELMORA_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
