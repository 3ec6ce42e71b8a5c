# Manual pages made from each program's own --help, so that they never drift
# from what the program accepts. Off by default: the package build turns it on.
option(WAYVISTA_MAN_PAGES "Make and install a manual page for each program (needs help2man)" OFF)
if(WAYVISTA_MAN_PAGES)
  find_program(WAYVISTA_HELP2MAN help2man REQUIRED)
  find_program(WAYVISTA_GZIP gzip REQUIRED)
endif()

# wayvista_man_page(<program target> <one-line description> <sections file>)
# The sections file holds what --help does not say (files, environment, keys,
# see also) in help2man's include format.
function(wayvista_man_page program description sections)
  if(NOT WAYVISTA_MAN_PAGES)
    return()
  endif()
  set(folder ${PROJECT_BINARY_DIR}/man/man1)
  set(page ${folder}/${program}.1)
  # The program answers --help without a display; gzip -n keeps the page's
  # bytes the same from build to build.
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen
            ${WAYVISTA_HELP2MAN} --no-info --version-string=${PROJECT_VERSION} --name=${description}
            --include=${sections} --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${WAYVISTA_GZIP} -9nf ${page}
    DEPENDS ${program} ${sections}
    COMMENT "Making the manual page of ${program}"
    VERBATIM)
  add_custom_target(${program}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
