# SPDX-License-Identifier: MIT
# The hicolor PNG icons, drawn from assets/icon.svg at build time by a small program of ours
# (packaging/icon_png.cpp) through SDL2_image's SVG loader, the one the game itself uses.
# They land in <build>/icons/hicolor/<N>x<N>/apps/mergefort.png, laid out as installed.

set(MERGEFORT_ICON_SIZES 16 24 32 48 64 128 256 512)

add_executable(mergefort_icon packaging/icon_png.cpp)
target_link_libraries(mergefort_icon PRIVATE PkgConfig::SDL2)

set(icon_svg "${CMAKE_SOURCE_DIR}/assets/icon.svg")
set(icon_files "")
foreach(size IN LISTS MERGEFORT_ICON_SIZES)
  set(dir "${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps")
  set(png "${dir}/mergefort.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${dir}"
    COMMAND mergefort_icon "${icon_svg}" ${size} "${png}"
    DEPENDS mergefort_icon "${icon_svg}"
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND icon_files "${png}")
endforeach()
add_custom_target(icons ALL DEPENDS ${icon_files})
