# SPDX-License-Identifier: MIT
# A scratch folder of one run of a check script: two runs at once, from one build folder or
# from two, never share one. curvfit_scratch_folder(VARIABLE PARENT) makes a new empty folder
# under PARENT and sets VARIABLE to it; curvfit_remove_scratch_folder(FOLDER) removes it when
# the run has passed (a failed run leaves it to be looked at).
#
# A name is taken under a lock of its own, held until this cmake process ends, and only when
# no folder of that name exists: a second run that draws the same name finds it locked or
# taken and draws again.
function(curvfit_scratch_folder variable parent)
  file(MAKE_DIRECTORY "${parent}")
  # Seeded once from the clock's seconds and microseconds, then drawn in sequence.
  string(TIMESTAMP seed "%S%f" UTC)
  string(RANDOM LENGTH 1 RANDOM_SEED "${seed}" ignored)
  foreach(attempt RANGE 1 1000)
    string(RANDOM LENGTH 10 ALPHABET "abcdefghijklmnopqrstuvwxyz0123456789" name)
    set(folder "${parent}/run-${name}")
    file(LOCK "${folder}.lock" GUARD PROCESS RESULT_VARIABLE locked TIMEOUT 0)
    if(locked EQUAL 0 AND NOT EXISTS "${folder}")
      file(MAKE_DIRECTORY "${folder}")
      set(${variable} "${folder}" PARENT_SCOPE)
      return()
    endif()
    if(locked EQUAL 0)
      file(LOCK "${folder}.lock" RELEASE)
    endif()
  endforeach()
  message(FATAL_ERROR "no scratch folder of its own could be made under ${parent}")
endfunction()

function(curvfit_remove_scratch_folder folder)
  file(REMOVE_RECURSE "${folder}")
  file(LOCK "${folder}.lock" RELEASE)
  file(REMOVE "${folder}.lock")
endfunction()
