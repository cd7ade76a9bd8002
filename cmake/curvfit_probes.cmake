# SPDX-License-Identifier: MIT
# How the configure step probes what the toolchain and system can do: each probe compiles
# (and links) a small source, quietly, with warnings counting as failure, since a build with
# CURVFIT_WERROR must not break on a feature its probe let through. A feature found is a
# definition of the same name for the sources that ask for it.
include(CheckCXXSourceCompiles)

# Starts a series of probes: quiet, and warnings are errors.
macro(curvfit_begin_probes)
  set(CMAKE_REQUIRED_QUIET ON)
  if(CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang|AppleClang)$")
    set(CMAKE_REQUIRED_FLAGS "-Werror")
  elseif(MSVC)
    set(CMAKE_REQUIRED_FLAGS "/WX")
  endif()
endmacro()

# Ends the series: later checks take the defaults again.
macro(curvfit_end_probes)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_QUIET)
endmacro()

# Lets the target's sources see each of the features named that the probes found, as a
# definition of its name.
function(curvfit_feature_definitions target)
  foreach(feature IN LISTS ARGN)
    if(${feature})
      target_compile_definitions(${target} PRIVATE ${feature})
    endif()
  endforeach()
endfunction()
