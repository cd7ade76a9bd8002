# SPDX-License-Identifier: MIT
# The page (web/), as the WebAssembly build makes it (build/wasm/web), shipped with the
# programs when CURVFIT_WEB_PAGE names that folder: in the Debian package under
# /usr/share/curvfit/web, in the Windows zip in the folder web. A native build cannot make it
# itself; without the folder the packages hold no page.
set(CURVFIT_WEB_PAGE "" CACHE PATH "the built page to ship (a WebAssembly build's web folder)")
# The files every built page has; a folder without them is no page, and a package made with
# it would not open.
set(CURVFIT_WEB_PAGE_FILES index.html page.css page.js worker.js)
if(CURVFIT_WEB_PAGE AND NOT EMSCRIPTEN)
  foreach(file IN LISTS CURVFIT_WEB_PAGE_FILES)
    if(NOT EXISTS ${CURVFIT_WEB_PAGE}/${file})
      message(FATAL_ERROR "CURVFIT_WEB_PAGE (${CURVFIT_WEB_PAGE}) holds no ${file}: build the "
                          "page first (cmake --workflow --preset wasm)")
    endif()
    if(WIN32)
      set(destination web)
    else()
      set(destination ${CMAKE_INSTALL_DATADIR}/curvfit/web)
    endif()
    install(FILES ${CURVFIT_WEB_PAGE}/${file} DESTINATION ${destination} COMPONENT runtime)
  endforeach()
endif()

# The page as its own archive, from the WebAssembly build (cmake --build --preset wasm
# --target web_archive): curvfit-web-VERSION.tar.gz, the page's files and the licence in one
# folder of that name, every time stamp the newest changelog entry's date, so that the same
# sources give the same bytes.
if(EMSCRIPTEN)
  set(name curvfit-web-${PROJECT_VERSION})
  set(staging ${PROJECT_BINARY_DIR}/web_archive)
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} ${CURVFIT_SOURCE_DATE_EPOCH})
  endif()
  string(TIMESTAMP archive_time "%Y-%m-%d %H:%M:%S" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  set(archived "")
  foreach(file IN LISTS CURVFIT_WEB_PAGE_FILES)
    list(APPEND archived ${name}/${file})
  endforeach()
  # Made whenever asked for, from the page as built then.
  add_custom_target(web_archive
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CURVFIT_WEB_DIR} ${staging}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${staging}/${name}/LICENSE
    COMMAND ${CMAKE_COMMAND} -E chdir ${staging}
            ${CMAKE_COMMAND} -E tar cf ${staging}/${name}.tar --format=gnutar
            "--mtime=${archive_time} UTC" ${archived} ${name}/LICENSE
    # gzip -9n: no name or time stamp of its own in the header.
    COMMAND ${CURVFIT_GZIP} -9nf ${staging}/${name}.tar
    COMMAND ${CMAKE_COMMAND} -E rename ${staging}/${name}.tar.gz ${PROJECT_BINARY_DIR}/${name}.tar.gz
    BYPRODUCTS ${PROJECT_BINARY_DIR}/${name}.tar.gz VERBATIM)
  add_dependencies(web_archive curvfit_page)
endif()
