# Fails when a source file under SRC_DIR includes a header of a library above
# its own, or of a peer library. Run at build time (cmake -P), before any
# library compiles, so that an include that runs the wrong way fails the build.
#
#   cmake -DSRC_DIR=<src> [-DSTAMP=<file>] -P CheckLayers.cmake
#
# Libraries and their ranks; a file may include its own library and any
# library of a lower rank, nothing else. Peers (same rank, other library)
# reach each other only through seams handed down by the composition root.
#   0  platform                              the phone platform's stand-ins
#   1  core: one library, its folders ranked like libraries
#   1.0  PublicClasses/Constants             names everyone needs (keys, files, notifications)
#   1.1  PublicClasses/Records, Backend      peers: the records; the backend client
#   1.2  PublicClasses/Store                 the SQLite store and plist files
#   1.3  PublicClasses/Bluetooth             the scale link and its frame codec
#   1.4  PublicClasses/State                 the session, the re-login and the requests
#                                            and alerts that know it, the window's holder
#   2  widgets  PublicClasses/Widgets
#   3  screens  PublicClasses/Screens        the main screen's shell and its pages' interface
#   4  Measure, Account, History, Coach, Social: one library each
#   5  App      the composition root (the app object among it)
#   6  main.cpp
cmake_minimum_required(VERSION 3.25)

if(NOT SRC_DIR)
  message(FATAL_ERROR "CheckLayers: SRC_DIR is not set")
endif()
get_filename_component(SRC_DIR "${SRC_DIR}" ABSOLUTE)

# Sets <out_lib> and <out_rank> for a path relative to SRC_DIR; empty lib when
# the file is in no library's folder.
function(layer_of relpath out_lib out_rank)
  set(lib "")
  set(rank -1)
  # Ranks in tenths, so that the core's folders fit between 1 and 2.
  if(relpath MATCHES "^platform/")
    set(lib platform)
    set(rank 0)
  elseif(relpath MATCHES "^PublicClasses/Constants/")
    set(lib core/Constants)
    set(rank 10)
  elseif(relpath MATCHES "^PublicClasses/(Records|Backend)/")
    set(lib core/${CMAKE_MATCH_1})
    set(rank 11)
  elseif(relpath MATCHES "^PublicClasses/Store/")
    set(lib core/Store)
    set(rank 12)
  elseif(relpath MATCHES "^PublicClasses/Bluetooth/")
    set(lib core/Bluetooth)
    set(rank 13)
  elseif(relpath MATCHES "^PublicClasses/State/")
    set(lib core/State)
    set(rank 14)
  elseif(relpath MATCHES "^PublicClasses/Widgets/")
    set(lib widgets)
    set(rank 20)
  elseif(relpath MATCHES "^PublicClasses/Screens/")
    set(lib screens)
    set(rank 30)
  elseif(relpath MATCHES "^(Measure|Account|History|Coach|Social)/")
    set(lib ${CMAKE_MATCH_1})
    set(rank 40)
  elseif(relpath MATCHES "^App/")
    set(lib App)
    set(rank 50)
  elseif(relpath STREQUAL "main.cpp")
    set(lib main)
    set(rank 60)
  endif()
  set(${out_lib} "${lib}" PARENT_SCOPE)
  set(${out_rank} "${rank}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${SRC_DIR}" "${SRC_DIR}/*.h" "${SRC_DIR}/*.cpp")
set(problems "")
foreach(file IN LISTS files)
  layer_of("${file}" lib rank)
  if(lib STREQUAL "")
    string(APPEND problems "\n  ${file}: not in a library's folder (PublicClasses/ files belong in a sub-folder)")
    continue()
  endif()
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${SRC_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      set(target "${CMAKE_MATCH_1}")
    else()
      string(APPEND problems "\n  ${file}: an include that is not a plain file name: ${line}")
      continue()
    endif()
    if(target MATCHES "(^|/)\\.\\.(/|$)")
      string(APPEND problems "\n  ${file}: \"${target}\" climbs folders; write it from src/")
      continue()
    endif()
    # As the compiler looks: beside the file first, then from src/.
    if(NOT dir STREQUAL "" AND EXISTS "${SRC_DIR}/${dir}/${target}")
      set(resolved "${dir}/${target}")
    elseif(EXISTS "${SRC_DIR}/${target}")
      set(resolved "${target}")
    else()
      continue()
    endif()
    layer_of("${resolved}" target_lib target_rank)
    if(target_lib STREQUAL lib)
      continue()
    endif()
    if(target_lib STREQUAL "" OR NOT target_rank LESS rank)
      string(APPEND problems "\n  ${file} (${lib}) includes ${resolved} (${target_lib})")
    endif()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that run up or across the layers:${problems}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
