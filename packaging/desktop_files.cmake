# SPDX-License-Identifier: GPL-3.0-or-later
# What a desktop and a software centre need besides the program: the menu entry,
# the plan-file type, the AppStream metadata with its screenshot, and the icon
# at every size. The PNGs are rendered at build time from the logo and from the
# real main window, offscreen, so they never fall behind the sources.

add_executable(fundscape-render src/tools/render/qt/main.cpp)
target_link_libraries(fundscape-render PRIVATE fundscape_gui)

set(FUNDSCAPE_ICON_SIZES 16 32 48 64 128 256)
set(FUNDSCAPE_IMAGE_DIR ${CMAKE_BINARY_DIR}/images)
set(FUNDSCAPE_ICON_PNGS)
foreach(size ${FUNDSCAPE_ICON_SIZES})
  list(APPEND FUNDSCAPE_ICON_PNGS ${FUNDSCAPE_IMAGE_DIR}/icons/${size}x${size}/apps/org.fundscape.Fundscape.png)
endforeach()
set(FUNDSCAPE_SCREENSHOT ${FUNDSCAPE_IMAGE_DIR}/fundscape-main-window.png)
# The helper may be built with the sanitizers; its leaks are not the program's.
set(FUNDSCAPE_RENDER_ENV QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0)

add_custom_command(OUTPUT ${FUNDSCAPE_ICON_PNGS}
  COMMAND ${CMAKE_COMMAND} -E env ${FUNDSCAPE_RENDER_ENV}
          $<TARGET_FILE:fundscape-render> icons ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/logo.svg
          ${FUNDSCAPE_IMAGE_DIR}/icons
  DEPENDS fundscape-render ${CMAKE_CURRENT_SOURCE_DIR}/resources/icons/logo.svg
  COMMENT "Rendering the icons" VERBATIM)
add_custom_command(OUTPUT ${FUNDSCAPE_SCREENSHOT}
  COMMAND ${CMAKE_COMMAND} -E env ${FUNDSCAPE_RENDER_ENV}
          $<TARGET_FILE:fundscape-render> screenshot ${FUNDSCAPE_SCREENSHOT}
  DEPENDS fundscape-render
  COMMENT "Rendering the screenshot" VERBATIM)
add_custom_target(fundscape_images ALL DEPENDS ${FUNDSCAPE_ICON_PNGS} ${FUNDSCAPE_SCREENSHOT})

configure_file(resources/desktop/org.fundscape.Fundscape.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/org.fundscape.Fundscape.metainfo.xml @ONLY)

install(FILES resources/desktop/org.fundscape.Fundscape.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/org.fundscape.Fundscape.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/mime/org.fundscape.Fundscape.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES resources/icons/logo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME org.fundscape.Fundscape.svg)
install(DIRECTORY ${FUNDSCAPE_IMAGE_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${FUNDSCAPE_SCREENSHOT} DESTINATION ${CMAKE_INSTALL_DATADIR}/fundscape/screenshots)
# Debian looks for the licence of an installed package here.
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fundscape)

find_program(FUNDSCAPE_APPSTREAMCLI appstreamcli)
find_program(FUNDSCAPE_DESKTOP_VALIDATE desktop-file-validate)
if(FUNDSCAPE_BUILD_TESTS AND FUNDSCAPE_APPSTREAMCLI)
  add_test(NAME Desktop.MetadataValidates
    COMMAND ${FUNDSCAPE_APPSTREAMCLI} validate --no-net ${CMAKE_BINARY_DIR}/org.fundscape.Fundscape.metainfo.xml)
  set_tests_properties(Desktop.MetadataValidates PROPERTIES TIMEOUT 60)
endif()
if(FUNDSCAPE_BUILD_TESTS AND FUNDSCAPE_DESKTOP_VALIDATE)
  add_test(NAME Desktop.EntryValidates
    COMMAND ${FUNDSCAPE_DESKTOP_VALIDATE} ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop/org.fundscape.Fundscape.desktop)
  set_tests_properties(Desktop.EntryValidates PROPERTIES TIMEOUT 60)
endif()
