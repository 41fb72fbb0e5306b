# The Windows downloads in <build>/dist, made from the same folder:
#   hueforge-<version>-windows-x64.zip   the programs, the DLLs the editor needs, README and
#                                         licence texts in one folder
#   hueforge-<version>-setup.exe         an installer of that folder, built with NSIS
#   qt6-base_<version>*                  the Debian source package the Qt DLLs were built from
# Included from the top-level CMakeLists.txt in a Windows build of the window.

# The programs shipped: the Qt ones beside Qt's DLLs and plugins and the C and C++ runtime
# DLLs, the others each one .exe that runs alone.
set(HUEFORGE_DIST_QT_PROGRAMS hueforge hueforge-texture)
set(HUEFORGE_DIST_TOOLS hueforge-list hueforge-edit hueforge-export)
set(HUEFORGE_DIST_PROGRAMS ${HUEFORGE_DIST_QT_PROGRAMS} ${HUEFORGE_DIST_TOOLS})
# The windows platform and its native style; the pictures the programs read and write are
# PNG, which Qt Gui reads itself, so no image-format plugin is needed.
set(HUEFORGE_DIST_PLUGINS Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin)

# Where the DLLs come from: Qt's bin folder and the cross compiler's runtime folders. The
# tests under Wine find them there too.
get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_location)
    get_target_property(qt_core_location Qt6::Core IMPORTED_LOCATION)
endif()
cmake_path(GET qt_core_location PARENT_PATH qt_bin)
set(HUEFORGE_WINDOWS_DLL_DIRS ${qt_bin})
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
        OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${runtime_path}")
        message(FATAL_ERROR "The cross compiler has no ${runtime}")
    endif()
    cmake_path(GET runtime_path PARENT_PATH runtime_dir)
    cmake_path(NORMAL_PATH runtime_dir)
    list(APPEND HUEFORGE_WINDOWS_DLL_DIRS ${runtime_dir})
endforeach()
list(REMOVE_DUPLICATES HUEFORGE_WINDOWS_DLL_DIRS)

set(dist ${CMAKE_BINARY_DIR}/dist)
set(package hueforge-${PROJECT_VERSION})
set(stage ${dist}/${package})
set(zip ${dist}/${package}-windows-x64.zip)
set(setup ${dist}/${package}-setup.exe)
set(file_list ${CMAKE_BINARY_DIR}/installfiles.nsh)

# The notices and licences of what the programs link in, from the build machine's Debian
# packages of the same sources, and how Qt's DLLs were built. Rewritten only when they change.
set(notices ${CMAKE_BINARY_DIR}/THIRD-PARTY-NOTICES.txt)
set(qt_recipe ${HUEFORGE_WINDOWS_QT}/build-recipe.txt)
if(NOT EXISTS ${qt_recipe})
    message(FATAL_ERROR "${qt_recipe} is missing: build Qt with tools/windows/build-qt.sh")
endif()
file(READ ${qt_recipe} qt_recipe_text)
string(REGEX REPLACE "([^\n]+)" "    \\1" qt_recipe_text "${qt_recipe_text}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qt_recipe})
file(READ ${PROJECT_SOURCE_DIR}/tools/windows/third-party-notices.txt notice_text)
string(REPLACE "@QT_BUILD_RECIPE@" "${qt_recipe_text}" notice_text "${notice_text}")
set(notice_sources
    /usr/share/common-licenses/LGPL-3
    /usr/share/common-licenses/GPL-3
    /usr/share/doc/qt6-base-dev/copyright
    /usr/share/doc/mingw-w64-common/copyright
    /usr/share/doc/gcc-mingw-w64-base/copyright)
if(HUEFORGE_SQUISH_SOURCE)
    list(APPEND notice_sources ${HUEFORGE_SQUISH_SOURCE}/debian/copyright)
endif()
foreach(source ${notice_sources})
    if(NOT EXISTS ${source})
        message(FATAL_ERROR "${source} is missing: the Windows downloads need its notice")
    endif()
    file(READ ${source} text)
    string(APPEND notice_text "\n\n======== ${source} ========\n\n" "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endforeach()
file(WRITE ${notices}.new "${notice_text}")
configure_file(${notices}.new ${notices} COPYONLY)
file(REMOVE ${notices}.new)

# Qt's corresponding source: the source package's files as apt-get fetched them.
file(GLOB qt_source_files ${HUEFORGE_WINDOWS_QT}/debian-source/*)
if(NOT qt_source_files)
    message(FATAL_ERROR "${HUEFORGE_WINDOWS_QT}/debian-source holds no Qt source package")
endif()
set(dist_qt_source "")
foreach(file ${qt_source_files})
    cmake_path(GET file FILENAME name)
    list(APPEND dist_qt_source ${dist}/${name})
endforeach()
add_custom_command(OUTPUT ${dist_qt_source}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dist}
    COMMAND ${CMAKE_COMMAND} -E copy ${qt_source_files} ${dist}
    DEPENDS ${qt_source_files}
    COMMENT "Copying Qt's source package into dist"
    VERBATIM)

# Lists reach the staging script joined by "|".
set(tools "")
set(qt_programs "")
foreach(program ${HUEFORGE_DIST_TOOLS})
    list(APPEND tools $<TARGET_FILE:${program}>)
endforeach()
foreach(program ${HUEFORGE_DIST_QT_PROGRAMS})
    list(APPEND qt_programs $<TARGET_FILE:${program}>)
endforeach()
set(plugins "")
foreach(plugin ${HUEFORGE_DIST_PLUGINS})
    get_target_property(type ${plugin} QT_PLUGIN_TYPE)
    list(APPEND plugins "${type}=$<TARGET_FILE:${plugin}>")
endforeach()
set(documents README.txt=${PROJECT_SOURCE_DIR}/README.md LICENSE.txt=${PROJECT_SOURCE_DIR}/LICENSE.txt
    THIRD-PARTY-NOTICES.txt=${notices})
set(document_files ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE.txt ${notices})
list(JOIN tools "|" tools)
list(JOIN qt_programs "|" qt_programs)
list(JOIN plugins "|" plugins)
list(JOIN documents "|" documents)
list(JOIN HUEFORGE_WINDOWS_DLL_DIRS "|" dll_dirs)
set(stage_script ${PROJECT_SOURCE_DIR}/tools/windows/stage-folder.cmake)

add_custom_command(OUTPUT ${zip} ${file_list}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -DSTAGE=${stage} -DPROGRAMS=${tools} -DQT_PROGRAMS=${qt_programs}
            -DPLUGINS=${plugins} -DDLL_DIRS=${dll_dirs} -DDOCUMENTS=${documents}
            -DOBJDUMP=${CMAKE_OBJDUMP} -DSTRIP=${CMAKE_STRIP} -DFILE_LIST=${file_list}
            -P ${stage_script}
    COMMAND ${CMAKE_COMMAND} -E chdir ${dist}
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${package}
    DEPENDS ${HUEFORGE_DIST_PROGRAMS} ${document_files} ${stage_script}
    COMMENT "Packing dist/${package}-windows-x64.zip"
    VERBATIM)

find_program(HUEFORGE_MAKENSIS makensis)
if(NOT HUEFORGE_MAKENSIS)
    message(FATAL_ERROR "makensis (Debian's nsis) is needed for the Windows installer")
endif()
set(script ${PROJECT_SOURCE_DIR}/tools/windows/hueforge.nsi)
add_custom_command(OUTPUT ${setup}
    COMMAND ${HUEFORGE_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DVERSION=${PROJECT_VERSION} -DSTAGE=${stage} -DFILE_LIST=${file_list}
            -DICON=${CMAKE_BINARY_DIR}/resources/hueforge.ico -DOUTFILE=${setup} ${script}
    DEPENDS ${zip} ${script} ${file_list}
    COMMENT "Building dist/${package}-setup.exe"
    VERBATIM)

add_custom_target(windows_dist ALL DEPENDS ${zip} ${setup} ${dist_qt_source})
set(HUEFORGE_SETUP ${setup})
set(HUEFORGE_ZIP ${zip})
