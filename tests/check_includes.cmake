# Fails on any #include of the program's sources whose name contains "..":
# such an include climbs out of the folder's library and around the layers.
#   cmake -DSOURCE_DIR=<source root> -P check_includes.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "give -DSOURCE_DIR=<the source root>")
endif()

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(sources)
foreach(folder IN LISTS folders)
    # The build trees and hidden folders (.git, editor caches) are not ours.
    if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder} OR folder MATCHES "^(build|\\.)")
        continue()
    endif()
    file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h
        ${SOURCE_DIR}/${folder}/*.h.in)
    list(APPEND sources ${found})
endforeach()

set(climbing)
foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\.")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
        string(STRIP "${line}" line)
        list(APPEND climbing "${name}: ${line}")
    endforeach()
endforeach()

list(LENGTH sources count)
if(climbing)
    list(JOIN climbing "\n  " report)
    message(FATAL_ERROR "includes with \"..\" in their names:\n  ${report}")
endif()
message(STATUS "${count} files, no include with \"..\"")
