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

# The include lines of `files` that match `qt_header` or `other`, one "  name: line" each, into `out`.
function(bad_includes out other)
  set(found "")
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${qt_header}" OR line MATCHES "${other}")
        file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
        string(APPEND found "  ${name}: ${line}\n")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

bad_includes(faults "${private_header}" ${checked})
list(LENGTH checked count)
if(faults)
  message(FATAL_ERROR "Qt or a private header of the platform layer outside src/platform:\n${faults}")
endif()

file(GLOB_RECURSE qt_free ${SOURCE_DIR}/src/platform/detail/*.cpp ${SOURCE_DIR}/src/platform/detail/*.hpp)
bad_includes(faults "${include_line}[\"<]platform/qt/" ${qt_free})
if(faults)
  message(FATAL_ERROR "Qt or its part of the platform layer in the Qt-free src/platform/detail:\n${faults}")
endif()
list(LENGTH qt_free qt_free_count)
message(STATUS "${count} files outside the platform layer include neither Qt nor its private headers; "
               "${qt_free_count} in src/platform/detail include no Qt")
