# tarnwick_module(<target> FILE <file name> [DIR <folder below the run folder>] SOURCES ...)
# A run-time module: no lib prefix, written into the run folder, links only the platform layer.
function(tarnwick_module target)
    cmake_parse_arguments(M "" "FILE;DIR;OUTPUT_DIRECTORY" "SOURCES" ${ARGN})
    add_library(${target} MODULE ${M_SOURCES})
    get_filename_component(stem ${M_FILE} NAME_WE)
    get_filename_component(ext ${M_FILE} LAST_EXT)
    if(M_OUTPUT_DIRECTORY)
        set(outdir ${M_OUTPUT_DIRECTORY})
    else()
        set(outdir ${RUN_DIR})
    endif()
    if(M_DIR)
        set(outdir ${outdir}/${M_DIR})
    endif()
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        OUTPUT_NAME ${stem}
        SUFFIX ${ext}
        LIBRARY_OUTPUT_DIRECTORY ${outdir}
        BUILD_RPATH "$ORIGIN;$ORIGIN/..;${RUN_DIR}"
        INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
    target_link_libraries(${target} PRIVATE interfaces)
    if(NOT TARNWICK_SANITIZE AND NOT TARNWICK_FUZZ)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()
