# SPDX-License-Identifier: MIT
# What the package checks share about the page they ship: every file of the built page, byte
# for byte, in the folder the package gives it.
function(curvfit_check_shipped_page page shipped where)
  file(GLOB built RELATIVE "${page}" "${page}/*")
  if(NOT built)
    message(FATAL_ERROR "no built page in ${page}")
  endif()
  foreach(file IN LISTS built)
    if(NOT EXISTS "${shipped}/${file}")
      message(FATAL_ERROR "${where} holds no page file ${file} (in ${shipped})")
    endif()
    file(SHA256 "${page}/${file}" expected)
    file(SHA256 "${shipped}/${file}" actual)
    if(NOT expected STREQUAL actual)
      message(FATAL_ERROR "${where}'s page file ${file} is not the built page's")
    endif()
  endforeach()
endfunction()
