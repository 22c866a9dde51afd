# The layers of cmake/layers.txt, enforced by the build.
#
# Each folder's library exposes an include folder of its own, generated in the build tree, that
# holds only a link to its folder ("<build>/include/model/model" for the model), so that the
# "model/X.h" spelling works while the headers of a folder the library does not link cannot be
# found at all. quorvane_check_layers then refuses a configuration where a library's link graph
# reaches a folder, or Qt, that the table does not let it include.

set(QUORVANE_LAYER_TABLE ${PROJECT_SOURCE_DIR}/cmake/layers.txt)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                         ${QUORVANE_LAYER_TABLE})
set(QUORVANE_LAYER_FOLDERS "")
file(STRINGS ${QUORVANE_LAYER_TABLE} quorvane_layer_lines REGEX "^[^#]")
foreach(line IN LISTS quorvane_layer_lines)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(POP_FRONT fields folder library qt)
  if(NOT qt MATCHES "^(none|linked)$")
    message(FATAL_ERROR "cmake/layers.txt: the line of ${folder} needs a qt column of none or linked")
  endif()
  list(APPEND QUORVANE_LAYER_FOLDERS ${folder})
  set(QUORVANE_LAYER_QT_${folder} ${qt})
  set(QUORVANE_LAYER_ALLOWED_${folder} ${fields})
  if(NOT library STREQUAL "-")
    set(QUORVANE_LAYER_FOLDER_OF_${library} ${folder})
  endif()
endforeach()

# Marks <target> as code of the table's <folder>, to be checked by quorvane_check_layers.
function(quorvane_layer_member target folder)
  if(NOT folder IN_LIST QUORVANE_LAYER_FOLDERS)
    message(FATAL_ERROR "${target}: the folder ${folder} is not in cmake/layers.txt")
  endif()
  set_target_properties(${target} PROPERTIES QUORVANE_LAYER ${folder})
  set_property(GLOBAL APPEND PROPERTY QUORVANE_LAYER_TARGETS ${target})
endfunction()

# Gives the library <target> its folder's include folder (the folder comes from the table).
function(quorvane_layer_includes target)
  set(folder ${QUORVANE_LAYER_FOLDER_OF_${target}})
  if(NOT folder)
    message(FATAL_ERROR "${target} is not a library of cmake/layers.txt")
  endif()
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  quorvane_layer_member(${target} ${folder})
endfunction()

# The targets a target's compilation takes include folders from: its own link libraries and,
# from each of them on, their interface link libraries except the link-only ones (which carry no
# include folder). With ALL, every library it links, the link-only ones too.
function(quorvane_reached_targets out target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "ALL" "" "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(arg_ALL)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    endif()
    if(current MATCHES "-NOTFOUND$" OR current MATCHES "^\\$<" OR current IN_LIST seen
       OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt")
      continue()
    endif()
    get_target_property(next ${current} INTERFACE_LINK_LIBRARIES)
    list(APPEND pending ${next})
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configuration when a marked target reaches the headers of a folder (or Qt) that
# cmake/layers.txt does not let its folder include, or when a folder built without Qt links it.
function(quorvane_check_layers)
  get_property(targets GLOBAL PROPERTY QUORVANE_LAYER_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(folder ${target} QUORVANE_LAYER)
    set(allowed ${QUORVANE_LAYER_ALLOWED_${folder}})
    quorvane_reached_targets(reached ${target})
    foreach(other IN LISTS reached)
      if(other MATCHES "^Qt")
        set(layer Qt)
      else()
        get_target_property(layer ${other} QUORVANE_LAYER)
      endif()
      if(layer AND NOT layer STREQUAL folder AND NOT layer IN_LIST allowed)
        message(FATAL_ERROR "${target} (${folder}) reaches the headers of ${layer} through "
                            "${other}, which cmake/layers.txt does not let ${folder} include")
      endif()
    endforeach()
    if(QUORVANE_LAYER_QT_${folder} STREQUAL "none")
      quorvane_reached_targets(linked ${target} ALL)
      foreach(other IN LISTS linked)
        if(other MATCHES "^Qt")
          message(FATAL_ERROR "${target} (${folder}) must not link Qt, but it reaches ${other}")
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
