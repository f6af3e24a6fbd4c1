# What the build bakes so that even a first launch reads it instead of making it: the content loaded and
# checked (content-baked.bin) and the pictures the game paints in code (painted-images-baked.bin). They
# lie beside the `content` folder (a build tree: beside the link; installed: share/haulvane) and are
# keyed by the game binary's build id (the content also by its files' hash); the game checks the keys
# and falls back to the JSON, or to painting, when they do not match.
add_executable(haulvane_content_bake ${PROJECT_SOURCE_DIR}/tools/content_bake/content_bake_main.cpp)
target_link_libraries(haulvane_content_bake PRIVATE haulvane_app_lib)
haulvane_keep_libraries_loaded(haulvane_content_bake)

file(GLOB_RECURSE baked_content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
set(HAULVANE_BAKED_CONTENT ${game_dir}/content-baked.bin)
set(HAULVANE_BAKED_PICTURES ${game_dir}/painted-images-baked.bin)
add_custom_command(OUTPUT ${HAULVANE_BAKED_CONTENT} ${HAULVANE_BAKED_PICTURES}
    # A build step, not a test: a sanitizer tree's leak report at its exit must not fail the build.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
        $<TARGET_FILE:haulvane_content_bake> $<TARGET_FILE:haulvane> ${PROJECT_SOURCE_DIR}/content ${HAULVANE_BAKED_CONTENT}
        ${HAULVANE_BAKED_PICTURES}
    DEPENDS haulvane haulvane_content_bake ${baked_content_files}
    COMMENT "Baking the content and the painted pictures"
    VERBATIM)
add_custom_target(haulvane_baked_content ALL DEPENDS ${HAULVANE_BAKED_CONTENT} ${HAULVANE_BAKED_PICTURES})
# Content with problems bakes nothing (the game reports them at launch), so the file may be missing.
install(FILES ${HAULVANE_BAKED_CONTENT} ${HAULVANE_BAKED_PICTURES} DESTINATION share/haulvane OPTIONAL)
