# Only src/platform sees Qt. Fails when a source outside the layer, or a public header of the layer
# (src/platform/*.hpp, which the rest includes), includes a Qt header or a private header of the layer
# (src/platform/qt/, src/platform/detail/); or when a source of the layer's Qt-free part (src/platform/detail/)
# includes a Qt header or one of src/platform/qt/.
# Run as: cmake -DSOURCE_DIR=<source tree> -P check_includes.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

file(GLOB_RECURSE outside
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.hpp ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.hpp)
list(FILTER outside EXCLUDE REGEX "^${SOURCE_DIR}/src/platform/")
file(GLOB public_headers ${SOURCE_DIR}/src/platform/*.hpp)
set(checked ${outside} ${public_headers})

set(include_line "^[ \t]*#[ \t]*include[ \t]*")
set(qt_header "${include_line}<(Q|q[a-z0-9_]*\\.h>)")
set(private_header "${include_line}[\"<]platform/(qt|detail)/")

set(faults "")
foreach(file IN LISTS checked)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${qt_header}" OR line MATCHES "${private_header}")
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(APPEND faults "  ${name}: ${line}\n")
    endif()
  endforeach()
endforeach()

list(LENGTH checked count)
if(faults)
  message(FATAL_ERROR "Qt or a private header of the platform layer outside src/platform:\n${faults}")
endif()

file(GLOB_RECURSE qt_free ${SOURCE_DIR}/src/platform/detail/*.cpp ${SOURCE_DIR}/src/platform/detail/*.hpp)
set(qt_part "${include_line}[\"<]platform/qt/")
foreach(file IN LISTS qt_free)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "${qt_header}" OR line MATCHES "${qt_part}")
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(APPEND faults "  ${name}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Qt or its part of the platform layer in the Qt-free src/platform/detail:\n${faults}")
endif()
list(LENGTH qt_free qt_free_count)
message(STATUS "${count} files outside the platform layer include neither Qt nor its private headers; "
               "${qt_free_count} in src/platform/detail include no Qt")
