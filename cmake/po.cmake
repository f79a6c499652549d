# The translations: po/<language>.po compiled by msgfmt into
# <build>/locale/<language>/LC_MESSAGES/mergefort.mo, installed beside the assets
# (share/mergefort/locale). `cmake --build build --target pot` extracts po/mergefort.pot from
# the sources' Tr/TrC/TrN calls; `--target po-merge` brings every .po up to the new template.
find_program(MERGEFORT_MSGFMT msgfmt)
find_program(MERGEFORT_XGETTEXT xgettext)
find_program(MERGEFORT_MSGMERGE msgmerge)

set(MERGEFORT_BUILD_LOCALE "${CMAKE_BINARY_DIR}/locale")
set(MERGEFORT_INSTALLED_LOCALE "${CMAKE_INSTALL_FULL_DATADIR}/mergefort/locale")
# Source properties belong to the folder whose target builds the file.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/catalogue_language.cpp
  DIRECTORY ${CMAKE_SOURCE_DIR}/src/platform APPEND PROPERTY COMPILE_DEFINITIONS
  MERGEFORT_BUILD_LOCALE="${MERGEFORT_BUILD_LOCALE}"
  MERGEFORT_INSTALLED_LOCALE="${MERGEFORT_INSTALLED_LOCALE}")

file(GLOB MERGEFORT_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(mo_files)
if(NOT MERGEFORT_MSGFMT)
  message(WARNING "msgfmt (Debian package gettext) is missing: the game builds in English only")
else()
  foreach(po ${MERGEFORT_PO_FILES})
    get_filename_component(lang ${po} NAME_WE)
    set(mo ${MERGEFORT_BUILD_LOCALE}/${lang}/LC_MESSAGES/mergefort.mo)
    # --check-format keeps a translator's {0} slips from reaching the build unnoticed.
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MERGEFORT_BUILD_LOCALE}/${lang}/LC_MESSAGES
      COMMAND ${MERGEFORT_MSGFMT} --check --output-file=${mo} ${po}
      DEPENDS ${po}
      COMMENT "Compiling the ${lang} catalogue"
      VERBATIM)
    list(APPEND mo_files ${mo})
    install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_DATADIR}/mergefort/locale/${lang}/LC_MESSAGES)
  endforeach()
endif()
add_custom_target(mf_catalogues ALL DEPENDS ${mo_files})
if(TARGET mergefort)
  add_dependencies(mergefort mf_catalogues)
endif()

if(MERGEFORT_XGETTEXT)
  file(GLOB_RECURSE pot_sources RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp)
  list(SORT pot_sources)
  add_custom_target(pot
    COMMAND ${MERGEFORT_XGETTEXT} --language=C++ --from-code=UTF-8 --sort-by-file
            --keyword= --keyword=Tr --keyword=TrC:1c,2 --keyword=TrN:1,2 --keyword=TrMark --add-location=file --add-comments=TRANSLATORS:
            --package-name=mergefort --package-version=${PROJECT_VERSION}
            --output=po/mergefort.pot ${pot_sources}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Extracting po/mergefort.pot"
    VERBATIM)
  if(MERGEFORT_MSGMERGE)
    set(merge_commands)
    foreach(po ${MERGEFORT_PO_FILES})
      list(APPEND merge_commands COMMAND ${MERGEFORT_MSGMERGE} --quiet --update --backup=none
           ${po} ${CMAKE_SOURCE_DIR}/po/mergefort.pot)
    endforeach()
    add_custom_target(po-merge ${merge_commands} DEPENDS pot VERBATIM)
  endif()
endif()
