# Each library's public headers are seen, as "<folder>/<name>.h", by the library itself and
# by what links it, and by nothing else: the library's include folder in the build tree
# holds a link to each of them. A private header, "<name>_p.h" as in Qt, is not among them:
# the library's own files include it by its name alone. A lower layer that includes a higher
# one does not compile.
function(zellupo_headers target folder)
    set(source ${PROJECT_SOURCE_DIR}/src/${folder})
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
    foreach(header IN LISTS headers)
        if(NOT header MATCHES "_p\\.h$")
            file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
