# Source selection by convention, so that a new file needs no build edit:
#  - a source under foundation/widgets, directly in shell, or named
#    *_window.cpp, *_dialog.cpp or *_ui.cpp needs Qt Widgets and goes to the
#    UI library (shell/registry is the plain part of the shell);
#  - every other source is plain C++ and goes to the core libraries;
#  - main.cpp files are program entry points and belong to no library.

function(tessarin_is_ui_source path out)
  get_filename_component(name "${path}" NAME)
  if(path MATCHES "/foundation/widgets/" OR path MATCHES "/src/shell/[^/]+$"
     OR name MATCHES "_(window|dialog|ui)\\.cpp$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Plain C++ sources directly inside DIR (not in sub-folders).
function(tessarin_core_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  set(result)
  foreach(f ${all})
    tessarin_is_ui_source("${f}" ui)
    get_filename_component(name "${f}" NAME)
    if(NOT ui AND NOT name STREQUAL "main.cpp")
      list(APPEND result "${f}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Qt sources directly inside DIR.
function(tessarin_ui_sources out dir)
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  set(result)
  foreach(f ${all})
    tessarin_is_ui_source("${f}" ui)
    get_filename_component(name "${f}" NAME)
    if(ui AND NOT name STREQUAL "main.cpp" AND NOT name STREQUAL "placeholder_ui.cpp")
      list(APPEND result "${f}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A static library, or an interface library while the folder has no source yet.
# TESSARIN_SCOPE_<name> is PUBLIC or INTERFACE accordingly.
macro(tessarin_add_library name srcs)
  if("${srcs}" STREQUAL "")
    add_library(${name} INTERFACE)
    set(TESSARIN_SCOPE_${name} INTERFACE)
  else()
    add_library(${name} STATIC ${srcs})
    set(TESSARIN_SCOPE_${name} PUBLIC)
  endif()
endmacro()
