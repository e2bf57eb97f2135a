# cmake -DROOT=<folder with platform/> -P CheckLayers.cmake
#
# The platform's areas in order, lowest first: a file of an area may include its own area and
# the areas below it, named by area ("controls/Controls.h"); an include of a higher area, or
# one that names no area, fails the check with the file and line. A folder of the platform that
# has no place in the order fails too, so a new area cannot slip past the check. The X11 back
# end shows the window manager's windows, so it sits above everything it draws. Every header
# declares the platform's interface visible to all libraries (see KVR_SHARED in rtl/System.h).
cmake_policy(SET CMP0057 NEW)
set(areas rtl rtti classes raster winapi graphics controls registry designintf x11)
if(NOT ROOT)
    message(FATAL_ERROR "CheckLayers: ROOT is not set")
endif()
set(problems "")
file(GLOB folders LIST_DIRECTORIES true ${ROOT}/platform/*)
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${folder})
        get_filename_component(name ${folder} NAME)
        if(NOT name IN_LIST areas)
            string(APPEND problems "platform/${name}: the folder has no place in the order\n")
        endif()
    endif()
endforeach()
list(LENGTH areas count)
math(EXPR last "${count} - 1")
foreach(rank RANGE ${last})
    list(GET areas ${rank} area)
    file(GLOB_RECURSE files ${ROOT}/platform/${area}/*.h ${ROOT}/platform/${area}/*.cpp)
    foreach(file IN LISTS files)
        file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        file(RELATIVE_PATH shown ${ROOT} ${file})
        # Package libraries hide what they do not declare shared; the platform's types must be
        # the same for all of them, so every platform header declares its interface visible.
        if(file MATCHES "\\.h$")
            file(STRINGS ${file} visible REGEX "^#pragma GCC visibility push\\(default\\)")
            if(NOT visible)
                string(APPEND problems
                       "${shown}: the header does not open with #pragma GCC visibility push(default)\n")
            endif()
        endif()
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
            string(REGEX MATCH "^[^/]*" first "${included}")
            list(FIND areas "${first}" includedRank)
            if(NOT included MATCHES "/")
                string(APPEND problems "${shown}: \"${included}\" names no area\n")
            elseif(includedRank EQUAL -1)
                string(APPEND problems "${shown}: \"${included}\" is outside the platform\n")
            elseif(includedRank GREATER rank)
                string(APPEND problems
                       "${shown}: ${area} includes the higher area ${first} (\"${included}\")\n")
            endif()
        endforeach()
    endforeach()
endforeach()
if(problems)
    message(FATAL_ERROR "The platform's layers point up:\n${problems}"
                        "Order, lowest first: ${areas}")
endif()
message(STATUS "The platform's includes point down only")
