# Install rules: the programs, their desktop entries, icon, AppStream metainfo, man pages and
# the Debian copyright and changelog, laid out as a Debian package expects under the prefix.
#
# Each program's files are installed only when its target is part of this build, so a tree
# without the window (ULVAMIR_WINDOW=OFF) or without a program still installs the rest.
include(GNUInstallDirs)

find_program(ULVAMIR_GZIP gzip REQUIRED)
set(ulvamir_generated ${CMAKE_BINARY_DIR}/generated)
set(ulvamir_docdir ${CMAKE_INSTALL_DATADIR}/doc/ulvamir)
set(ulvamir_generated_files)

# Man pages and the changelog are installed compressed with gzip -9n: best compression and no
# name or time stamp in the header, so the same source gives the same bytes.
function(ulvamir_gzip source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${ULVAMIR_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}"
    VERBATIM)
  list(APPEND ulvamir_generated_files ${output})
  set(ulvamir_generated_files ${ulvamir_generated_files} PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${ulvamir_generated}/man ${ulvamir_generated}/icons)

# The programs with their man pages.
foreach(program ulvamir ulvamir-series ulvamir-lab ulvamir-protocols)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # A stripped install (the package, cmake --install --strip) also drops the compilers'
    # version notes, as Debian's own packages do: plain strip keeps .comment and .note.
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(
          COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
    ulvamir_gzip(${CMAKE_SOURCE_DIR}/docs/man/${program}.1
                 ${ulvamir_generated}/man/${program}.1.gz)
    install(FILES ${ulvamir_generated}/man/${program}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    # The page names the same options as the program's --help.
    if(ULVAMIR_TESTS)
      add_test(NAME man-page-options-${program}
               COMMAND bash ${CMAKE_SOURCE_DIR}/tools/check-man-options.sh
                       ${CMAKE_SOURCE_DIR}/docs/man/${program}.1 $<TARGET_FILE:${program}>)
    endif()
  endif()
endforeach()

# The windows: each with its desktop entry and its own icon (SVG, and PNGs rendered from it for
# menus and docks that do not draw SVG), and the AppStream metainfo that names both entries.
find_program(ULVAMIR_RSVG_CONVERT rsvg-convert)
foreach(window ulvamir ulvamir-lab ulvamir-protocols)
  if(NOT TARGET ${window})
    continue()
  endif()
  if(NOT ULVAMIR_RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian package librsvg2-bin) renders the PNG icons; "
                        "bash tools/setup.sh installs it.")
  endif()
  if(window STREQUAL "ulvamir")
    set(source_dir window)
  elseif(window STREQUAL "ulvamir-lab")
    set(source_dir lab)
  else()
    set(source_dir protocols)
  endif()
  set(svg ${CMAKE_SOURCE_DIR}/${source_dir}/${window}.svg)
  install(FILES ${source_dir}/${window}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    set(png ${ulvamir_generated}/icons/${size}/${window}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${ulvamir_generated}/icons/${size}
      COMMAND ${ULVAMIR_RSVG_CONVERT} --width=${size} --height=${size} --format=png
              --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering the ${size}x${size} icon of ${window}"
      VERBATIM)
    list(APPEND ulvamir_generated_files ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
if(TARGET ulvamir OR TARGET ulvamir-lab OR TARGET ulvamir-protocols)
  install(FILES data/io.github.ulvamir.ulvamir.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Licence and history, where Debian keeps them for every package.
ulvamir_gzip(${CMAKE_SOURCE_DIR}/data/changelog ${ulvamir_generated}/changelog.gz)
install(FILES data/copyright ${ulvamir_generated}/changelog.gz DESTINATION ${ulvamir_docdir})

add_custom_target(ulvamir-install-data ALL DEPENDS ${ulvamir_generated_files})
