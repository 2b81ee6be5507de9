# The direction of the sources, checked on every test run: the services include no
# header of the commands, and the platform none of the add-in's, however the include
# is written (a relative "../commands/x.h" would get past the include folders).
# cmake -DSOURCE=<repository> -P layering.cmake
cmake_minimum_required(VERSION 3.20)
function(headers_of folder out)
    file(GLOB found "${SOURCE}/${folder}/*.h")
    set(names "")
    foreach(header IN LISTS found)
        get_filename_component(name "${header}" NAME)
        list(APPEND names "${name}")
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

# Fails for each source of `folder` that includes one of `forbidden` (header names).
function(check folder forbidden what)
    file(GLOB sources "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" included "${line}")
            get_filename_component(name "${included}" NAME)
            if(name IN_LIST forbidden)
                file(RELATIVE_PATH shown "${SOURCE}" "${source}")
                message(SEND_ERROR "${shown} includes ${included}, a header of ${what}")
            endif()
        endforeach()
    endforeach()
endfunction()

headers_of(commands commands_headers)
headers_of(services services_headers)
check(services "${commands_headers}" "the commands")
check(platform "${commands_headers};${services_headers}" "the add-in")
