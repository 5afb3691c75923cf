# Each library's headers are seen, as "<folder>/<name>.h", by the library itself and by what
# links it, and by nothing else: the library's include folder in the build tree holds only a
# link to its own source folder. A lower layer that includes a higher one does not compile.
function(zellupo_headers target folder)
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
