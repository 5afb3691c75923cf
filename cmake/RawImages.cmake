# The images go into a library's resources as raw pixels (src/widgets/raw_image_p.h),
# written by the raw-image tool (tools/) from the PNG files in resources/ and from the Fusion
# style's group frame image in the toolkit's own resources. Resource format 1 carries no file
# times, so the program does not change with the time its sources were checked out; pixels
# are stored uncompressed, so that reading them costs no decompression either. The one
# exception is the double-size digit strip, which only a display scaled 1.5 times or more
# reads: stored compressed, it stays out of the memory of every other start.
function(zellupo_raw_images target)
    set(raw_image_dir "${CMAKE_CURRENT_BINARY_DIR}/images")
    file(MAKE_DIRECTORY "${raw_image_dir}")
    set(raw_images)
    set(scaled_images)
    # The icon's larger sizes are installed with the desktop entry, not stored
    # (widgets/images.h).
    foreach(image digits digits@2x zellupo-16 zellupo-24 zellupo-32 zellupo-48 zellupo-64
                  fusion_groupbox)
        if(image STREQUAL "fusion_groupbox")
            set(source ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")
            set(source_file)
        else()
            set(source "${PROJECT_SOURCE_DIR}/resources/${image}.png")
            set(source_file "${source}")
        endif()
        add_custom_command(
            OUTPUT "${raw_image_dir}/${image}.pixels"
            COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                    $<TARGET_FILE:zellupo_raw_image> "${source}" "${raw_image_dir}/${image}.pixels"
            DEPENDS zellupo_raw_image ${source_file}
            VERBATIM)
        if(image MATCHES "@2x$")
            list(APPEND scaled_images "${raw_image_dir}/${image}.pixels")
        else()
            list(APPEND raw_images "${raw_image_dir}/${image}.pixels")
        endif()
    endforeach()
    qt_add_resources(${target} "images"
        PREFIX "/zellupo"
        BASE "${raw_image_dir}"
        FILES ${raw_images}
        OPTIONS --format-version 1 --no-compress)
    qt_add_resources(${target} "scaled_images"
        PREFIX "/zellupo"
        BASE "${raw_image_dir}"
        FILES ${scaled_images}
        OPTIONS --format-version 1 --compress-algo zlib --compress 9 --threshold 0)
endfunction()
